#include "terminal/frame_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace heatsink {
namespace {

// Just enough of a terminal to run what the painter sends: the sequences it
// may use, and a failure for anything else, including a write that would
// wrap (at the bottom right that scrolls a real window).
class MiniTerminal {
 public:
  static constexpr int kErased = -2;  // fg of a cell blanked by ECH

  struct Shown {
    std::string glyph = "?";
    int fg = -1;  // -1: the terminal's default colour, never a cell colour of ours
    int bg = -1;
    bool blink = false;
  };

  void Run(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

  // Compares every cell and, when shown, the cursor with the model.
  void ExpectShows(const Screen& screen) const {
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = screen.At(r, c);
        const Shown& shown = cells_[Index(r, c)];
        ASSERT_EQ(shown.glyph, kCp437Utf8[cell.ch]) << "row " << r << " col " << c;
        ASSERT_EQ(shown.bg, cell.attr.bg) << "row " << r << " col " << c;
        if (shown.fg == kErased) {
          ASSERT_TRUE(cell.ch == ' ' || cell.ch == 0 || cell.ch == 255) << r << ";" << c;
          continue;
        }
        ASSERT_EQ(shown.fg, cell.attr.fg) << "row " << r << " col " << c;
        ASSERT_EQ(shown.bg, cell.attr.bg) << "row " << r << " col " << c;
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
  static int PcColour(int ansi) {
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi];
  }
  static std::size_t Index(int r, int c) { return static_cast<std::size_t>((r - 1) * 80 + c - 1); }

  std::size_t Step(std::string_view b, std::size_t i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c == '\r') {
      col = 1;
      pending_ = false;
      return i + 1;
    }
    if (c == 0x1b) return Sequence(b, i);
    EXPECT_GE(c, 0x20) << "control byte " << int{c};
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    EXPECT_FALSE(pending_) << "a write at row " << row << " would wrap";
    Shown& cell = cells_[Index(row, col)];
    cell = {std::string(b.substr(i, length)), fg_, bg_, blink_};
    if (col == 80) {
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
    if (final == 'H' || final == 'C' || final == 'D') pending_ = false;
    switch (final) {
      case 'H':
        row = first < 0 ? 1 : first;
        col = numbers.size() > 1 ? numbers[1] : 1;
        break;
      case 'C': col += first < 0 ? 1 : first; break;
      case 'D': col -= first < 0 ? 1 : first; break;
      case 'X':
        // Erased cells take the background in force; their foreground and
        // blink no longer matter, as nothing is drawn in them.
        for (int k = 0; k < (first < 0 ? 1 : first) && col + k <= 80; ++k)
          cells_[Index(row, col + k)] = Shown{" ", kErased, bg_, false};
        break;
      case 'J':
        EXPECT_EQ(first, 2);
        EXPECT_EQ(fg_, -1) << "the window is cleared in a cell colour";
        cells_.fill(Shown{" ", -1, -1, false});
        break;
      case 'm':
        for (int p : numbers) {
          if (p <= 0) {
            fg_ = bg_ = -1;
            blink_ = false;
          } else if (p == 5) {
            blink_ = true;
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
    EXPECT_TRUE(row >= 1 && row <= 25 && col >= 1 && col <= 80) << row << ";" << col;
    return j + 1;
  }

  std::array<Shown, 2000> cells_{};
  int fg_ = -1;
  int bg_ = -1;
  bool blink_ = false;
  bool pending_ = false;
};

Screen Filled(Attr attr) {
  Screen screen;
  screen.Clear(attr);
  return screen;
}

TEST(FramePainterTest, FirstFrameClearsInDefaultColoursThenPaintsEveryCell) {
  Screen screen = Filled({15, 4, false});
  screen.MoveTo(25, 1);
  screen.PutText("bottom row", {0, 7, true});
  FramePainter painter;
  const std::string bytes = painter.Paint(screen, CursorShape::Hidden);
  // Then every row of blanks in one erase, not 80 written blanks.
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[0;97;41m\x1b[80X", 0), 0u);
  EXPECT_LT(bytes.size(), 25u * 12u + 40u);
  MiniTerminal terminal;
  terminal.Run(bytes);
  terminal.ExpectShows(screen);
  EXPECT_FALSE(terminal.visible);
}

TEST(FramePainterTest, UnchangedFrameSendsNothing) {
  Screen screen = Filled({7, 0, false});
  screen.PutText("Enter value", {15, 0, false});
  FramePainter painter;
  painter.Paint(screen, CursorShape::Underline);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), "");
}

TEST(FramePainterTest, TypedCharacterAtTheShownCursorIsOneByte) {
  const Attr attr{15, 0, false};
  Screen screen = Filled(attr);
  screen.MoveTo(12, 1);
  screen.PutText("? ", attr);
  FramePainter painter;
  painter.Paint(screen, CursorShape::Underline);
  screen.PutChar('5', attr);
  EXPECT_EQ(painter.Paint(screen, CursorShape::Underline), "5");
}

TEST(FramePainterTest, OneChangedCellCostsAMoveAndTheGlyph) {
  struct Case {
    int row, col;
    std::uint8_t code;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {10, 10, 'x', "\x1b[10;10Hx"},
      {1, 1, 130, "\x1b[H\xc3\xa9"},             // é
      {7, 1, 219, "\x1b[7H\xe2\x96\x88"},        // full block
      {25, 80, 127, "\x1b[79C\xe2\x8c\x82"},    // house; the erase of row 25 left the cursor at its start
      {3, 4, 0, "\x1b[3;4H "},                   // the blank filler
  };
  for (const Case& c : cases) {
    Screen screen = Filled({7, 1, false});
    FramePainter painter;
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(c.row, c.col, {c.code, {7, 1, false}});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), c.expected) << int{c.code};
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
      {{4, 7, true}, {4, 7, false}, "\x1b[0;31;47m"},  // blink ends with a reset
      {{0, 0, false}, {12, 3, true}, "\x1b[5;91;46m"},
      {{7, 1, false}, {6, 4, false}, "\x1b[33;41m"},  // brown on red
  };
  for (const Case& c : cases) {
    Screen screen = Filled(c.from);
    FramePainter painter;
    painter.Paint(screen, CursorShape::Hidden);
    screen.Set(10, 10, {'x', c.to});
    EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[10;10H" + c.sgr + "x") << c.sgr;
  }
}

TEST(FramePainterTest, ShortGapsOnARowAreRewrittenLongOnesSkipped) {
  const Attr attr{15, 0, false};
  Screen screen = Filled(attr);
  FramePainter painter;
  painter.Paint(screen, CursorShape::Hidden);
  screen.Set(5, 1, {'a', attr});
  screen.Set(5, 3, {'b', attr});
  screen.Set(5, 20, {'c', attr});
  EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), "\x1b[5Ha b\x1b[16Cc");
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
    FramePainter painter(c.dialect);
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
  FramePainter painter;
  painter.Paint(screen, CursorShape::Underline);
  painter.Invalidate();
  const std::string bytes = painter.Paint(screen, CursorShape::Underline);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[?25l\x1b[H\x1b[2J", 0), 0u);
  MiniTerminal terminal;
  terminal.Run(bytes);
  terminal.ExpectShows(screen);
  // The shape is set again: the terminal may have been reset meanwhile.
  EXPECT_EQ(terminal.shape, 3);
  EXPECT_TRUE(terminal.visible);
  EXPECT_EQ(terminal.row, 1);
  EXPECT_EQ(terminal.col, 1);
}

// Random frames, each a few changes from the last: whatever the painter
// sends must leave the terminal showing exactly the model.
TEST(FramePainterTest, DiffsOfRandomFramesShowTheModel) {
  std::mt19937 random(2024);
  auto pick = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  auto random_attr = [&] {
    return Attr{static_cast<std::uint8_t>(pick(0, 15)), static_cast<std::uint8_t>(pick(0, 7)),
                pick(0, 5) == 0};
  };
  Screen screen = Filled(random_attr());
  FramePainter painter;
  MiniTerminal terminal;
  for (int frame = 0; frame < 300; ++frame) {
    const int changes = pick(0, 3) == 0 ? pick(100, 2000) : pick(0, 6);
    for (int i = 0; i < changes; ++i) {
      const int row = pick(0, 3) == 0 ? 25 : pick(1, 25);
      const int col = pick(0, 3) == 0 ? pick(78, 80) : pick(1, 80);
      screen.Set(row, col, {static_cast<std::uint8_t>(pick(0, 255)), random_attr()});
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

}  // namespace
}  // namespace heatsink
