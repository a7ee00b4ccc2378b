// The model terminal the painter's tests and the benchmarks play streams
// on: what it shows for the sequences ncurses uses beside ours, and the
// faults it must find in either.
#include "support/model_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatsink {
namespace {

// The first `width` glyphs of a row, as one string.
std::string RowText(const ModelTerminal& terminal, int row, int width = 6) {
  std::string text;
  for (int c = 1; c <= width; ++c) text += terminal.At(row, c).glyph;
  return text;
}

ModelTerminal Played(std::string_view bytes, PainterDialect dialect, bool bce = true,
                     int colours = 16) {
  ModelTerminal terminal({80, 25, bce, colours, dialect});
  // Rows 1-4 read "a1".."a4" to begin with, on a cleared window.
  terminal.Play("\x1b[H\x1b[2Ja1\r\na2\r\na3\r\na4\x1b[H");
  terminal.Play(bytes);
  return terminal;
}

TEST(ModelTerminalTest, ShowsWhatAnyPainterSends) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;  // rows 1-4, six cells each
  };
  const std::string blank6 = "      ";
  const std::vector<Case> cases = {
      {"insert a line", "\x1b[2;3H\x1b[L", {"a1    ", blank6, "a2    ", "a3    "}},
      {"delete two lines", "\x1b[2H\x1b[2M", {"a1    ", "a4    ", blank6, blank6}},
      {"scroll a region up", "\x1b[2;3r\x1b[S", {"a1    ", "a3    ", blank6, "a4    "}},
      {"line feed at a region's bottom",
       "\x1b[1;2r\x1b[2H\n",
       {"a2    ", blank6, "a3    ", "a4    "}},
      {"reverse index at a region's top",
       "\x1b[2;4r\x1b[2H\x1bM",
       {"a1    ", blank6, "a2    ", "a3    "}},
      {"insert and delete characters",
       "\x1b[@x\x1b[2;1H\x1b[P",
       {"xa1   ", "2     ", "a3    ", "a4    "}},
      {"insert mode", "\x1b[4hxy\x1b[4l", {"xya1  ", "a2    ", "a3    ", "a4    "}},
      {"repeat", "z\x1b[3b", {"zzzz  ", "a2    ", "a3    ", "a4    "}},
      {"automatic wrap", "\x1b[1;80Hwq", {"a1    ", "q2    ", "a3    ", "a4    "}},
      {"saved cursor",
       "\x1b[3;2H\x1b"
       "7\x1b[H\x1b"
       "8x",
       {"a1    ", "a2    ", "ax    ", "a4    "}},
      {"erase to the row's start", "\x1b[2;2H\x1b[1K", {"a1    ", blank6, "a3    ", "a4    "}},
      {"moves along the row stop at its edge",
       "\x1b[3Dy\x1b[200C\x1b[75Dz",
       {"y1  z ", "a2    ", "a3    ", "a4    "}},
  };
  for (const Case& c : cases) {
    const ModelTerminal terminal = Played(c.bytes, PainterDialect::kAnyPainter);
    ASSERT_EQ(terminal.fault(), "") << c.what;
    for (int r = 1; r <= 4; ++r)
      EXPECT_EQ(RowText(terminal, r), c.rows[static_cast<std::size_t>(r - 1)])
          << c.what << ", row " << r;
  }
}

TEST(ModelTerminalTest, ErasesAndColoursAsTheTerminalDoes) {
  // With bce an erase takes the background in force; without it, the
  // terminal's default (-1), which no cell of ours has.
  EXPECT_EQ(Played("\x1b[44m\x1b[K", PainterDialect::kFramePainter, true).At(1, 1).bg, 1);
  EXPECT_EQ(Played("\x1b[44m\x1b[K", PainterDialect::kFramePainter, false).At(1, 1).bg, -1);
  // Bold brightens on an 8-colour terminal only.
  EXPECT_EQ(Played("\x1b[1;31mx", PainterDialect::kAnyPainter, true, 8).At(1, 1).fg, 12);
  EXPECT_EQ(Played("\x1b[1;31mx", PainterDialect::kAnyPainter, true, 256).At(1, 1).fg, 4);
  // The PC colours as 256-colour entries, as RGB, in the colon form.
  EXPECT_EQ(Played("\x1b[38;5;63mx", PainterDialect::kFramePainter).At(1, 1).fg, 9);
  EXPECT_EQ(Played("\x1b[48;2;170;85;0mx", PainterDialect::kFramePainter).At(1, 1).bg, 6);
  EXPECT_EQ(Played("\x1b[38:2::170:85:0mx", PainterDialect::kAnyPainter).At(1, 1).fg, 6);
}

TEST(ModelTerminalTest, FindsWhatDiffersBetweenTerminals) {
  struct Case {
    const char* what;
    std::string bytes;
    PainterDialect dialect;
    std::string fault;  // a part of it
  };
  const auto ours = PainterDialect::kFramePainter;
  const auto any = PainterDialect::kAnyPainter;
  const std::vector<Case> cases = {
      {"a write relying on the wrap", "\x1b[1;80Hwq", ours, "would wrap"},
      {"a write at the bottom right", "\x1b[25;80Hwq", any, "scrolls the window"},
      {"a line feed on the last row", "\x1b[25H\n", any, "scrolls the window"},
      {"a line feed in the pending wrap", "\x1b[1;80Hw\n", ours, "pending-wrap"},
      {"a backspace in the pending wrap", "\x1b[1;80Hw\b", any, "pending-wrap"},
      {"a move outside the window", "\x1b[26H", any, "outside the window"},
      {"a move along the row past its edge", "\x1b[1;79H\x1b[5C", ours, "outside the window"},
      {"a sequence only other painters send", "\x1b[L", ours, "unknown sequence"},
      {"a sequence no painter should send", "\x1b[5n", any, "unknown sequence"},
      {"a colour that is no PC colour", "\x1b[38;5;1m", ours, "no PC colour"},
      {"a bright background", "\x1b[48;5;231m", ours, "no PC colour"},
      {"the window cleared in a cell colour", "\x1b[44m\x1b[2J", ours, "cell colour"},
      {"a sequence cut short", "\x1b[2", any, "cut short"},
  };
  for (const Case& c : cases) {
    const ModelTerminal terminal = Played(c.bytes, c.dialect);
    EXPECT_NE(terminal.fault().find(c.fault), std::string::npos)
        << c.what << ": " << terminal.fault();
  }
}

TEST(ModelTerminalTest, MismatchNamesTheFirstCellShownWrong) {
  Screen screen;
  screen.Clear({7, 1, false});
  ModelTerminal terminal;
  ASSERT_TRUE(terminal.Play("\x1b[H\x1b[37;44m\x1b[J"));
  EXPECT_EQ(terminal.Mismatch(screen), "");
  screen.Set(3, 5, {'x', {15, 1, true}});
  EXPECT_NE(terminal.Mismatch(screen).find("row 3 col 5"), std::string::npos);
  ASSERT_TRUE(terminal.Play("\x1b[3;5H\x1b[5;97mx"));
  EXPECT_EQ(terminal.Mismatch(screen), "");
  // A blank is seen by its background alone; a cell never painted is wrong.
  screen.Set(3, 6, {0, {0, 1, false}});
  EXPECT_EQ(terminal.Mismatch(screen), "");
  ModelTerminal wider({81, 25});
  ASSERT_TRUE(wider.Play("\x1b[H\x1b[37;44m\x1b[J"));
  EXPECT_NE(wider.Mismatch(screen).find("outside the area"), std::string::npos);
  EXPECT_NE(ModelTerminal().Mismatch(screen).find("row 1 col 1"), std::string::npos);
}

}  // namespace
}  // namespace heatsink
