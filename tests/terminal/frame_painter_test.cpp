#include "terminal/frame_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/model_terminal.h"
#include "support/test_support.h"
#include "terminal/pc_palette.h"

namespace heatsink {
namespace {

const TerminalCaps kXterm{
    true, true, {}, ColourMode::kAnsi16, false};  // erases in the background, has ECH
const TerminalCaps kNoBce{false, false, {}, ColourMode::kAnsi16, false};  // GNU screen by default
const TerminalCaps kBceNoEch{true, false, {}, ColourMode::kAnsi16, false};

// The model of a window of that size, erasing as a terminal with those
// capabilities does.
ModelTerminal Model(const TerminalCaps& caps = kXterm, int cols = 80, int rows = 25) {
  return ModelTerminal({cols, rows, caps.erases_in_background});
}

// Plays the bytes on the model; then it must show the screen.
testing::AssertionResult Shows(ModelTerminal& terminal, std::string_view bytes,
                               const Screen& screen) {
  if (!terminal.Play(bytes)) return testing::AssertionFailure() << terminal.fault();
  if (const std::string wrong = terminal.Mismatch(screen); !wrong.empty())
    return testing::AssertionFailure() << wrong;
  return testing::AssertionSuccess();
}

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
    ModelTerminal terminal = Model(c.caps, c.cols, c.rows);
    EXPECT_TRUE(Shows(terminal, bytes, screen)) << c.cols;
    EXPECT_FALSE(terminal.cursor_visible());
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
    ModelTerminal terminal = Model(c.caps, c.cols, c.rows);
    ASSERT_TRUE(terminal.Play(painter.Paint(screen, CursorShape::Hidden))) << terminal.fault();
    for (int i = c.from; i <= c.to; ++i)
      screen.Set(c.row + (i - 1) / 80, (i - 1) % 80 + 1, {' ', {15, 7, false}});
    const std::string bytes = painter.Paint(screen, CursorShape::Hidden);
    EXPECT_EQ(bytes, c.expected) << c.what;
    EXPECT_TRUE(Shows(terminal, bytes, screen)) << c.what;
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
    ModelTerminal terminal = Model(caps);
    ASSERT_TRUE(terminal.Play(painter.Paint(grey, CursorShape::Hidden))) << terminal.fault();
    const std::string bytes = painter.Paint(black, CursorShape::Hidden);
    EXPECT_TRUE(Shows(terminal, bytes, black));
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
  ModelTerminal terminal = Model(kNoBce);
  EXPECT_TRUE(Shows(terminal, bytes, screen));
  // The shape is set again: the terminal may have been reset meanwhile.
  EXPECT_EQ(terminal.cursor_shape(), 3);
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.row(), 1);
  EXPECT_EQ(terminal.col(), 1);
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
    ModelTerminal terminal = Model();
    ASSERT_TRUE(terminal.Play(painter.Paint(before, CursorShape::Hidden))) << terminal.fault();
    const std::string bytes = painter.Paint(after, CursorShape::Hidden);
    EXPECT_TRUE(Shows(terminal, bytes, after));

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
    ModelTerminal terminal = Model(t.caps, t.cols, t.rows);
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
      ASSERT_TRUE(Shows(terminal, painter.Paint(screen, shape), screen)) << "frame " << frame;
      ASSERT_EQ(terminal.cursor_visible(), shape != CursorShape::Hidden);
      if (shape != CursorShape::Hidden) {
        ASSERT_EQ(terminal.row(), screen.Row());
        ASSERT_EQ(terminal.col(), std::min(screen.Col(), 80));
        ASSERT_EQ(terminal.cursor_shape(), shape == CursorShape::Underline ? 3 : 1);
      }
      if (frame == 150) painter.Invalidate();
    }
  }
}

}  // namespace
}  // namespace heatsink
