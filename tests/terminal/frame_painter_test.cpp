#include "terminal/frame_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/test_support.h"
#include "terminal/pc_palette.h"

namespace heatsink {
namespace {

bool IsBlankCode(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Just enough of a terminal to run what the painter sends: the sequences it
// may use, erases in the current background or (without bce) in the
// terminal's default one, a window that may be larger than 80x25, and a
// failure for anything else, including a write that would wrap (at the
// bottom right that scrolls a real window).
class MiniTerminal {
 public:
  struct Shown {
    std::string glyph = "·";  // never written by the painter: a cell never painted
    int fg = -1;              // -1: the terminal's default colour, never a cell colour of ours
    int bg = -1;
    bool blink = false;
  };

  explicit MiniTerminal(bool bce = true, int cols = 80, int rows = 25)
      : bce_(bce), cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

  void Run(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

  // Compares every cell (a blank by its background only) and checks that
  // nothing outside the 80x25 area took a colour or text of ours.
  void ExpectShows(const Screen& screen) const {
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= cols_; ++c) {
        const Shown& shown = At(r, c);
        if (r > Screen::kRows || c > Screen::kCols) {
          ASSERT_TRUE(shown.bg == -1 && (shown.glyph == "·" || shown.glyph == " "))
              << "outside the area: row " << r << " col " << c;
          continue;
        }
        const Cell& cell = screen.At(r, c);
        ASSERT_EQ(shown.bg, cell.attr.bg) << "row " << r << " col " << c;
        if (IsBlankCode(cell.ch)) {
          ASSERT_EQ(shown.glyph, " ") << "row " << r << " col " << c;
          continue;
        }
        ASSERT_EQ(shown.glyph, kCp437Utf8[cell.ch]) << "row " << r << " col " << c;
        ASSERT_EQ(shown.fg, cell.attr.fg) << "row " << r << " col " << c;
        ASSERT_EQ(shown.blink, cell.attr.blink) << "row " << r << " col " << c;
      }
    }
  }

  int row = 1;
  int col = 1;
  bool visible = true;
  int shape = 0;  // the DECSCUSR number last set

 private:
  // ANSI black red green yellow blue magenta cyan white, as PC colours.
  static int PcColour(int ansi) { return kAnsiOfPc[static_cast<std::size_t>(ansi)]; }
  Shown& At(int r, int c) { return cells_[static_cast<std::size_t>((r - 1) * cols_ + c - 1)]; }
  const Shown& At(int r, int c) const {
    return cells_[static_cast<std::size_t>((r - 1) * cols_ + c - 1)];
  }
  void Erase(int r, int c) { At(r, c) = Shown{" ", -1, bce_ ? bg_ : -1, false}; }

  std::size_t Step(std::string_view b, std::size_t i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c == '\r' || c == '\n' || c == '\b') {
      if (c == '\r') col = 1;
      if (c == '\b') {
        EXPECT_FALSE(pending_) << "BS in the pending-wrap state differs between terminals";
        col = std::max(1, col - 1);
      }
      if (c == '\n') {
        EXPECT_FALSE(pending_) << "LF in the pending-wrap state";
        EXPECT_LT(row, rows_) << "LF on the last row scrolls";
        ++row;
      }
      pending_ = false;
      return i + 1;
    }
    if (c == 0x1b) return Sequence(b, i);
    EXPECT_GE(c, 0x20) << "control byte " << int{c};
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    EXPECT_FALSE(pending_) << "a write at row " << row << " would wrap";
    At(row, col) = {std::string(b.substr(i, length)), fg_, bg_, blink_};
    if (col == cols_) {
      pending_ = true;
    } else {
      ++col;
    }
    return i + length;
  }

  std::size_t Sequence(std::string_view b, std::size_t i) {
    EXPECT_EQ(b[i + 1], '[');
    std::size_t j = i + 2;
    std::string params;
    while (j < b.size() &&
           ((b[j] >= '0' && b[j] <= '9') || b[j] == ';' || b[j] == '?' || b[j] == ' '))
      params += b[j++];
    const char final = b[j];
    std::vector<int> numbers;
    int n = -1;
    for (char ch : params) {
      if (ch >= '0' && ch <= '9') n = (n < 0 ? 0 : n * 10) + (ch - '0');
      if (ch == ';') {
        numbers.push_back(n);
        n = -1;
      }
    }
    numbers.push_back(n);
    const int first = numbers[0];
    const int count = first < 0 ? 1 : first;
    if (final != 'm' && final != 'h' && final != 'l' && final != 'q' && final != 'X')
      pending_ = false;
    switch (final) {
      case 'H':
        row = first < 0 ? 1 : first;
        col = numbers.size() > 1 ? numbers[1] : 1;
        break;
      case 'A': row -= count; break;
      case 'B': row += count; break;
      case 'C': col += count; break;
      case 'D': col -= count; break;
      case 'G': col = count; break;
      case 'X':
        for (int k = 0; k < count && col + k <= cols_; ++k) Erase(row, col + k);
        break;
      case 'K':
        EXPECT_EQ(first, -1);
        for (int k = col; k <= cols_; ++k) Erase(row, k);
        break;
      case 'J':
        if (first == 2) {
          EXPECT_EQ(bg_, -1) << "the window is cleared in a cell colour";
          for (int r = 1; r <= rows_; ++r)
            for (int k = 1; k <= cols_; ++k) Erase(r, k);
        } else {
          EXPECT_EQ(first, -1);
          for (int k = col; k <= cols_; ++k) Erase(row, k);
          for (int r = row + 1; r <= rows_; ++r)
            for (int k = 1; k <= cols_; ++k) Erase(r, k);
        }
        break;
      case 'm':
        for (int p : numbers) {
          if (p <= 0) {
            fg_ = bg_ = -1;
            blink_ = false;
          } else if (p == 5 || p == 25) {
            blink_ = p == 5;
          } else if (p >= 30 && p <= 37) {
            fg_ = PcColour(p - 30);
          } else if (p >= 90 && p <= 97) {
            fg_ = PcColour(p - 90) + 8;
          } else if (p >= 40 && p <= 47) {
            bg_ = PcColour(p - 40);
          } else {
            ADD_FAILURE() << "SGR " << p;
          }
        }
        break;
      case 'h':
      case 'l':
        EXPECT_EQ(params, "?25");
        visible = final == 'h';
        break;
      case 'q':
        EXPECT_EQ(params.back(), ' ');
        shape = first;
        break;
      default: ADD_FAILURE() << "sequence ending in " << final;
    }
    EXPECT_TRUE(row >= 1 && row <= rows_ && col >= 1 && col <= cols_) << row << ";" << col;
    return j + 1;
  }

  bool bce_;
  int cols_;
  int rows_;
  std::vector<Shown> cells_;
  int fg_ = -1;
  int bg_ = -1;
  bool blink_ = false;
  bool pending_ = false;
};

const TerminalCaps kXterm{
    true, true, {}, ColourMode::kAnsi16, false};  // erases in the background, has ECH
const TerminalCaps kNoBce{false, false, {}, ColourMode::kAnsi16, false};  // GNU screen by default
const TerminalCaps kBceNoEch{true, false, {}, ColourMode::kAnsi16, false};

Screen Filled(Attr attr) {
  Screen screen;
  screen.Clear(attr);
  return screen;
}

FramePainter Painter(TerminalCaps caps = kXterm, int cols = 80, int rows = 25) {
  FramePainter painter(CursorDialect::kDecscusr, caps);
  painter.SetWindowSize(cols, rows);
  return painter;
}

TEST(FramePainterTest, FirstFrameClearsThenPaintsEveryCell) {
  struct Case {
    TerminalCaps caps;
    int cols, rows;
    std::string start;
    std::size_t most;
  };
  const std::vector<Case> cases = {
      // The window is the area: erased in the commonest background at once.
      {kXterm, 80, 25, "\x1b[?25l\x1b[H\x1b[0;97;41m\x1b[J", 60},
      // Larger: cleared in the default colours, each row erased on its own.
      {kXterm, 100, 30, "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;41m\x1b[80X", 25 * 12 + 40},
      // No bce: an erase would show the default background; blanks are written.
      {kNoBce, 80, 25, "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;41m" + std::string(80, ' '), 2100},
  };
  for (const Case& c : cases) {
    Screen screen = Filled({15, 4, false});
    screen.MoveTo(25, 1);
    screen.PutText("bottom row", {0, 7, true});
    FramePainter painter = Painter(c.caps, c.cols, c.rows);
    const std::string bytes = painter.Paint(screen, CursorShape::Hidden);
    EXPECT_EQ(bytes.rfind(c.start, 0), 0u) << c.cols;
    EXPECT_LT(bytes.size(), c.most) << c.cols;
    MiniTerminal terminal(c.caps.erases_in_background, c.cols, c.rows);
    terminal.Run(bytes);
    terminal.ExpectShows(screen);
    EXPECT_FALSE(terminal.visible);
  }
}

TEST(FramePainterTest, UnchangedFrameSendsNothing) {
  Screen screen = Filled({7, 0, false});
  screen.PutText("Enter value", {15, 0, false});
  FramePainter painter = Painter();
  painter.Paint(screen, CursorShape::Underline);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), "");
}

TEST(FramePainterTest, BlanksDifferingOnlyInForegroundOrBlinkSendNothing) {
  Screen screen = Filled({7, 1, false});
  FramePainter painter = Painter(kNoBce);
  painter.Paint(screen, CursorShape::Hidden);
  screen.Set(3, 3, {' ', {12, 1, true}});
  screen.Set(3, 4, {0, {0, 1, false}});
  screen.Set(3, 5, {255, {15, 1, false}});
  EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "");
  // A new background is painted, with the foreground in force kept.
  screen.Set(3, 4, {0, {0, 2, false}});
  EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[3;4H\x1b[42m ");
}

TEST(FramePainterTest, TypedCharacterAtTheShownCursorIsOneByte) {
  const Attr attr{15, 0, false};
  Screen screen = Filled(attr);
  screen.MoveTo(12, 1);
  screen.PutText("? ", attr);
  FramePainter painter = Painter();
  painter.Paint(screen, CursorShape::Underline);
  screen.PutChar('5', attr);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), "5");
}

TEST(FramePainterTest, OneChangedCellCostsTheCheapestMoveAndTheGlyph) {
  struct Case {
    int row, col;
    Cell cell;
    std::string expected;
  };
  const Attr blue{7, 1, false};
  // The painter was left at row 5, column 10, on a blue screen.
  const std::vector<Case> cases = {
      {10, 10, {'x', blue}, "\x1b[5Bx"},
      {5, 9, {'x', blue}, "\bx"},
      {5, 6, {'x', blue}, "\x1b[6Gx"},
      {5, 1, {130, blue}, "\r\xc3\xa9"},        // é
      {6, 1, {219, blue}, "\r\n\xe2\x96\x88"},  // full block, on the next row
      {6, 3, {'x', blue}, "\r\n  x"},           // the two blanks written again
      {6, 10, {'x', blue}, "\nx"},              // a bare LF keeps the column
      {7, 12, {'x', blue}, "\n\n  x"},
      {5, 11, {'x', blue}, " x"},
      {5, 50, {'x', blue}, "\x1b[40Cx"},
      {1, 1, {'x', blue}, "\x1b[Hx"},
      {25, 80, {127, blue}, "\x1b[25;80H\xe2\x8c\x82"},  // house
      {3, 4, {0, {7, 4, false}}, "\x1b[3;4H\x1b[41m "},  // the blank filler, on red
  };
  for (const Case& c : cases) {
    Screen screen = Filled(blue);
    FramePainter painter = Painter();
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(5, 9, {'a', blue});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[5;9Ha");
    screen.Set(c.row, c.col, c.cell);
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), c.expected) << c.row << ";" << c.col;
  }
}

// Where the system adds a CR to every LF (output processing left on), a
// line end is an LF alone, and no bare LF stands for a move down.
TEST(FramePainterTest, LineEndsWhereTheSystemAddsTheCarriageReturn) {
  struct Case {
    int row, col;
    std::string expected;
  };
  const Attr blue{7, 1, false};
  const std::vector<Case> cases = {
      {6, 1, "\nx"},
      {7, 2, "\n\n x"},
      {6, 10, "\x1b[Bx"},
      {6, 3, "\n  x"},
  };
  for (const Case& c : cases) {
    Screen screen = Filled(blue);
    FramePainter painter = Painter();
    painter.SetRawOutput(false);
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(5, 9, {'a', blue});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[5;9Ha");
    screen.Set(c.row, c.col, {'x', blue});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), c.expected) << c.row << ";" << c.col;
  }
}

TEST(FramePainterTest, ColourChangesUseShortSgr) {
  struct Case {
    Attr from, to;
    std::string sgr;
  };
  const std::vector<Case> cases = {
      {{15, 4, false}, {0, 4, false}, "\x1b[30m"},
      {{15, 4, false}, {15, 7, false}, "\x1b[47m"},
      {{1, 7, false}, {9, 0, false}, "\x1b[94;40m"},
      {{15, 0, false}, {15, 0, true}, "\x1b[5m"},
      {{4, 7, true}, {4, 7, false}, "\x1b[25m"},       // blink ends alone
      {{4, 7, true}, {0, 0, false}, "\x1b[0;30;40m"},  // or with a fresh start
      {{0, 0, false}, {12, 3, true}, "\x1b[5;91;46m"},
      {{7, 1, false}, {6, 4, false}, "\x1b[33;41m"},  // brown on red
  };
  for (const Case& c : cases) {
    Screen screen = Filled(c.from);
    FramePainter painter = Painter();
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(10, 10, {'x', c.to});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[10;10H" + c.sgr + "x") << c.sgr;
  }
}

// The PC colours by their own values: the nearest 256-colour cube and grey
// entries (never the themed first 16), or direct colour.
TEST(FramePainterTest, ColourModesGiveThePcColours) {
  const std::array<int, 16> nearest = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(NearestXterm256(c), nearest[static_cast<std::size_t>(c)]) << c;
  struct Case {
    ColourMode mode;
    Attr from, to;
    std::string sgr;
  };
  const std::vector<Case> cases = {
      {ColourMode::kIndexed256, {15, 4, false}, {0, 4, false}, "\x1b[38;5;16m"},
      {ColourMode::kIndexed256, {15, 4, false}, {15, 7, false}, "\x1b[48;5;248m"},
      {ColourMode::kIndexed256, {1, 7, false}, {9, 0, false}, "\x1b[38;5;63;48;5;16m"},
      {ColourMode::kIndexed256, {15, 0, false}, {15, 0, true}, "\x1b[5m"},
      {ColourMode::kIndexed256, {4, 7, true}, {0, 0, false}, "\x1b[0;38;5;16;48;5;16m"},
      {ColourMode::kDirect, {15, 4, false}, {6, 4, false}, "\x1b[38;2;170;85;0m"},
      {ColourMode::kDirect, {15, 4, false}, {15, 1, false}, "\x1b[48;2;0;0;170m"},
      {ColourMode::kDirect, {0, 0, false}, {14, 3, true}, "\x1b[5;38;2;255;255;85;48;2;0;170;170m"},
      {ColourMode::kAnsi16, {15, 4, false}, {6, 4, false}, "\x1b[33m"},
  };
  for (const Case& c : cases) {
    TerminalCaps caps = kXterm;
    caps.colours = c.mode;
    FramePainter painter = Painter(caps);
    Screen screen = Filled(c.from);
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(10, 10, {'x', c.to});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[10;10H" + c.sgr + "x") << c.sgr;
  }
}

// The cursor takes the foreground colour of its cell, as on the PC, where
// the terminal is known to take OSC 12; sent when it changes, given back by
// the restore.
TEST(FramePainterTest, CursorTakesThePcColourOfItsCell) {
  TerminalCaps caps = kXterm;
  caps.sets_cursor_colour = true;
  FramePainter painter = Painter(caps);
  Screen screen = Filled({14, 1, false});
  screen.MoveTo(5, 5);
  const std::string first = painter.Paint(screen, CursorShape::Underline);
  EXPECT_NE(first.find("\x1b]12;#ffff55\a"), std::string::npos) << first;
  screen.MoveTo(5, 6);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), " ");  // no colour again
  screen.Set(5, 7, {' ', {4, 1, false}});
  screen.MoveTo(5, 7);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), " \x1b]12;#aa0000\a");
  EXPECT_EQ(painter.CursorColourReset(), "\x1b]112\a");
  // Elsewhere nothing of it is sent.
  FramePainter plain = Painter();
  EXPECT_EQ(plain.Paint(screen, CursorShape::Underline).find("\x1b]"), std::string::npos);
  EXPECT_EQ(plain.CursorColourReset(), "");
}

TEST(FramePainterTest, ShortGapsOnARowAreRewrittenLongOnesSkipped) {
  const Attr attr{15, 0, false};
  Screen screen = Filled(attr);
  FramePainter painter = Painter();
  painter.Paint(screen, CursorShape::Hidden);
  screen.Set(5, 1, {'a', attr});
  screen.Set(5, 3, {'b', attr});
  screen.Set(5, 20, {'c', attr});
  EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[5Ha b\x1b[16Cc");
}

// Which erase a run of blanks gets, by what the terminal can do and whether
// the 80x25 area reaches the window's right and bottom edges.
TEST(FramePainterTest, ErasesOnlyWhereTheTerminalErasesInTheBackground) {
  struct Case {
    std::string what;
    TerminalCaps caps;
    int cols, rows;
    int row, from, to;  // the cells made blank in grey on the red screen
    std::string expected;
  };
  const std::string grey = "\x1b[47m";
  const std::vector<Case> cases = {
      {"run to the row end", kXterm, 80, 25, 5, 41, 80, "\x1b[5;41H" + grey + "\x1b[K"},
      {"run to the row end, wider window", kXterm, 81, 25, 5, 41, 80,
       "\x1b[5;41H" + grey + "\x1b[40X"},
      {"run to the row end, no ECH", kBceNoEch, 80, 25, 5, 41, 80, "\x1b[5;41H" + grey + "\x1b[K"},
      {"run to the row end, no bce", kNoBce, 80, 25, 5, 41, 80,
       "\x1b[5;41H" + grey + std::string(40, ' ')},
      {"run inside a row", kXterm, 80, 25, 5, 11, 30, "\x1b[5;11H" + grey + "\x1b[20X"},
      {"run inside a row, no ECH", kBceNoEch, 80, 25, 5, 11, 30,
       "\x1b[5;11H" + grey + std::string(20, ' ')},
      {"short run inside a row", kXterm, 80, 25, 5, 11, 14, "\x1b[5;11H" + grey + "    "},
      {"the screen's tail", kXterm, 80, 25, 20, 1, 80 * 6, "\x1b[20H" + grey + "\x1b[J"},
      {"the screen's tail, taller window", kXterm, 80, 26, 24, 1, 80 * 2,
       "\x1b[A" + grey + "\x1b[K\n\x1b[K"},
      {"the screen's tail, no bce", kNoBce, 80, 25, 25, 1, 80,
       "\r" + grey + std::string(80, ' ')},  // from the pending wrap of row 25
  };
  for (const Case& c : cases) {
    Screen screen = Filled({15, 4, false});
    FramePainter painter = Painter(c.caps, c.cols, c.rows);
    MiniTerminal terminal(c.caps.erases_in_background, c.cols, c.rows);
    terminal.Run(painter.Paint(screen, CursorShape::Hidden));
    for (int i = c.from; i <= c.to; ++i)
      screen.Set(c.row + (i - 1) / 80, (i - 1) % 80 + 1, {' ', {15, 7, false}});
    const std::string bytes = painter.Paint(screen, CursorShape::Hidden);
    EXPECT_EQ(bytes, c.expected) << c.what;
    terminal.Run(bytes);
    SCOPED_TRACE(c.what);
    terminal.ExpectShows(screen);
  }
}

TEST(FramePainterTest, ANewScreenMayStartWithAnErase) {
  // From a full grey screen to a black one with one line: on a terminal
  // that erases in the background, one erase and the line; else every cell.
  Screen grey = Filled({0, 7, false});
  for (int r = 1; r <= 25; ++r) grey.Set(r, 40, {'|', {0, 7, false}});
  Screen black = Filled({15, 0, false});
  black.MoveTo(3, 10);
  black.PutText("Hello", {15, 0, false});
  for (const TerminalCaps& caps : {kXterm, kNoBce}) {
    FramePainter painter = Painter(caps);
    MiniTerminal terminal(caps.erases_in_background);
    terminal.Run(painter.Paint(grey, CursorShape::Hidden));
    const std::string bytes = painter.Paint(black, CursorShape::Hidden);
    terminal.Run(bytes);
    terminal.ExpectShows(black);
    if (caps.erases_in_background) {
      EXPECT_EQ(bytes, "\x1b[H\x1b[97;40m\x1b[J\n\n\x1b[9CHello");
    } else {
      EXPECT_GE(bytes.size(), 2000u);
    }
  }
}

TEST(FramePainterTest, CursorShapeAndPlace) {
  struct Case {
    CursorDialect dialect;
    CursorShape shape;
    std::string sequence;
  };
  const std::vector<Case> cases = {
      {CursorDialect::kDecscusr, CursorShape::Underline, "\x1b[3 q"},
      {CursorDialect::kDecscusr, CursorShape::HalfBlock, "\x1b[1 q"},
      {CursorDialect::kLinuxConsole, CursorShape::Underline, "\x1b[?2c"},
      {CursorDialect::kLinuxConsole, CursorShape::HalfBlock, "\x1b[?4c"},
  };
  for (const Case& c : cases) {
    Screen screen = Filled({7, 0, false});
    screen.MoveTo(20, 33);
    FramePainter painter(c.dialect, kXterm);
    painter.Paint(screen, CursorShape::Hidden);
    EXPECT_EQ(painter.Paint(screen, c.shape), "\x1b[20;33H" + c.sequence + "\x1b[?25h");
    // The same shape elsewhere is only a move; hiding it keeps its place.
    screen.MoveToPendingWrap(4);
    EXPECT_EQ(painter.Paint(screen, c.shape), "\x1b[4;80H");
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[?25l");
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "");
    EXPECT_EQ(painter.Paint(screen, c.shape), "\x1b[?25h");
  }
}

TEST(FramePainterTest, InvalidateRepaintsEverything) {
  Screen screen = Filled({15, 4, false});
  FramePainter painter = Painter(kNoBce);
  painter.Paint(screen, CursorShape::Underline);
  painter.Invalidate();
  const std::string bytes = painter.Paint(screen, CursorShape::Underline);
  EXPECT_EQ(bytes.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  MiniTerminal terminal(false);
  terminal.Run(bytes);
  terminal.ExpectShows(screen);
  // The shape is set again: the terminal may have been reset meanwhile.
  EXPECT_EQ(terminal.shape, 3);
  EXPECT_TRUE(terminal.visible);
  EXPECT_EQ(terminal.row, 1);
  EXPECT_EQ(terminal.col, 1);
}

// The program's own screen after a key road from the method menu.
Screen ProgramScreen(std::string_view keys) {
  test::Harness h;
  h.Run(Go(ScreenId::MethodMenu), keys);
  return h.screen();
}

// A frame costs no more than its changes alone would (what a painter that
// may not erase to the screen's end sends, in a window a row taller), nor
// than an erase from its first changed row and a repaint of the rest
// (what a painter sends after forgetting those rows). Pairs of the
// program's screens, among them a new pass of form C after C and R: the
// form again with zeros, where an erase from row 4 once cost more.
TEST(FramePainterTest, AFrameCostsNoMoreThanItsChangesOrAnEraseAlone) {
  struct Pair {
    const char* what;
    std::string before, after;  // keys from the method menu
  };
  const std::string form_c = "3n54\r25\r100\rn";
  const std::vector<Pair> pairs = {
      {"form C again after C and R", form_c + "C", form_c + "CR"},
      {"form C's result menu, cleared", form_c, form_c + "C"},
      {"method menu to form A", "", "1n"},
      {"form A to its first value", "1n", "1n125\r"},
      {"interface table TO-3 to TO-220", "51", "54"},
      {"case-style menu to table TO-3", "5", "51"},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.what);
    const Screen before = ProgramScreen(pair.before);
    const Screen after = ProgramScreen(pair.after);
    FramePainter painter = Painter();
    MiniTerminal terminal;
    terminal.Run(painter.Paint(before, CursorShape::Hidden));
    const std::string bytes = painter.Paint(after, CursorShape::Hidden);
    terminal.Run(bytes);
    terminal.ExpectShows(after);

    FramePainter edits_only = Painter(kXterm, 80, 26);
    edits_only.Paint(before, CursorShape::Hidden);
    const std::size_t edits = edits_only.Paint(after, CursorShape::Hidden).size();
    EXPECT_LE(bytes.size(), edits);

    // The erase: every row from the first that changes cleared in the
    // background of the screen's last cell, then painted as changes.
    int first = 1;
    while (first < Screen::kRows && before.RowText(first) == after.RowText(first) &&
           before.DumpRowAttrs(first) == after.DumpRowAttrs(first))
      ++first;
    Screen erased = before;
    for (int r = first; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c)
        erased.Set(r, c, Cell{' ', after.At(Screen::kRows, Screen::kCols).attr});
    FramePainter eraser = Painter();
    eraser.Paint(before, CursorShape::Hidden);
    const std::size_t erase = eraser.Paint(erased, CursorShape::Hidden).size() +
                              eraser.Paint(after, CursorShape::Hidden).size();
    EXPECT_LE(bytes.size(), erase);
  }
}

// Random frames, each a few changes from the last: whatever the painter
// sends must leave the terminal showing exactly the model, with and without
// bce, and nothing outside the area touched on a larger window.
TEST(FramePainterTest, DiffsOfRandomFramesShowTheModel) {
  struct Case {
    TerminalCaps caps;
    int cols, rows;
  };
  for (const Case& t : std::vector<Case>{
           {kXterm, 80, 25}, {kXterm, 83, 27}, {kNoBce, 80, 25}, {kBceNoEch, 80, 25}}) {
    SCOPED_TRACE(testing::Message() << t.caps.erases_in_background << t.cols << "x" << t.rows);
    std::mt19937 random(2024);
    auto pick = [&random](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    auto random_attr = [&] {
      return Attr{static_cast<std::uint8_t>(pick(0, 15)), static_cast<std::uint8_t>(pick(0, 7)),
                  pick(0, 5) == 0};
    };
    auto random_code = [&] {
      const int kind = pick(0, 3);
      return static_cast<std::uint8_t>(kind == 0 ? ' ' : kind == 1 ? 0 : pick(0, 255));
    };
    Screen screen = Filled(random_attr());
    FramePainter painter = Painter(t.caps, t.cols, t.rows);
    MiniTerminal terminal(t.caps.erases_in_background, t.cols, t.rows);
    for (int frame = 0; frame < 300; ++frame) {
      const int kind = pick(0, 4);
      if (kind == 0) {
        // A new screen: cleared, then a few lines and blank runs.
        screen.Clear(random_attr());
        for (int i = pick(0, 8); i > 0; --i) {
          screen.MoveTo(pick(1, 25), pick(1, 60));
          screen.PutText(std::string(static_cast<std::size_t>(pick(1, 20)), 'x'), random_attr());
        }
      }
      const int changes = kind == 1 ? pick(100, 2000) : pick(0, 6);
      for (int i = 0; i < changes; ++i) {
        const int row = pick(0, 3) == 0 ? 25 : pick(1, 25);
        const int col = pick(0, 3) == 0 ? pick(78, 80) : pick(1, 80);
        screen.Set(row, col, {random_code(), random_attr()});
      }
      if (pick(0, 1) == 0) {
        screen.MoveTo(pick(1, 25), pick(1, 80));
      } else {
        screen.MoveToPendingWrap(pick(1, 25));
      }
      const auto shape = static_cast<CursorShape>(pick(0, 2));
      terminal.Run(painter.Paint(screen, shape));
      SCOPED_TRACE(frame);
      terminal.ExpectShows(screen);
      ASSERT_EQ(terminal.visible, shape != CursorShape::Hidden);
      if (shape != CursorShape::Hidden) {
        ASSERT_EQ(terminal.row, screen.Row());
        ASSERT_EQ(terminal.col, std::min(screen.Col(), 80));
        ASSERT_EQ(terminal.shape, shape == CursorShape::Underline ? 3 : 1);
      }
      if (frame == 150) painter.Invalidate();
    }
  }
}

}  // namespace
}  // namespace heatsink
