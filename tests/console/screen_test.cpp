/*
 * Runs the console against a scripted terminal and checks cells, cursor, colours and keys.
 * Printing into column 80 leaves a pending wrap: the cursor stays behind the full row until more
 * output or a line end moves it. Rows 1 to 24 form the window that scrolls, and row 25 stays put.
 * Cursor positions and centred columns are rounded, with halves going to the even number.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/run_time_error.h"
#include "support/scripted_terminal.h"

namespace heatsink {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Must stay declared before console, which is constructed with it.
  ScriptedTerminal terminal;
  Console console{terminal};
  const Screen& screen() const { return console.screen(); }
  void ExpectCursor(int row, int col) {
    EXPECT_EQ(screen().Row(), row);
    EXPECT_EQ(screen().Col(), col);
  }
};

TEST_F(ConsoleTest, FullRowThenLineEndMovesOnlyOnce) {
  // The line end uses up the pending wrap. Wrapping first and then ending the line would leave the
  // cursor on row 3.
  console.PrintLine(std::string(80, 'a'));
  ExpectCursor(2, 1);
}

TEST_F(ConsoleTest, ItemAfterFullRowStartsOnNextRow) {
  console.Print(std::string(80, 'a'));
  EXPECT_TRUE(screen().PendingWrap());
  // Reports the row where the next output will go, while the screen's own row is still 1.
  EXPECT_EQ(console.CursorRow(), 2);
  console.PrintLine(std::string(80, 'b'));
  EXPECT_EQ(screen().At(2, 1).ch, 'b');
  EXPECT_EQ(screen().At(2, 80).ch, 'b');
  ExpectCursor(3, 1);
}

TEST_F(ConsoleTest, ItemThatDoesNotFitMovesToNextRow) {
  struct Case {
    int length;
    int row;
    int col;
  };
  // From column 60 there are 21 places up to column 80. An item of 21 just fits and leaves a
  // pending wrap, while one of 30 goes whole to the next row.
  for (const Case c : {Case{30, 2, 1}, Case{21, 1, 60}}) {
    console.ClearScreen();
    console.MoveCursor(1, 60);
    console.Print(std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_EQ(screen().At(c.row, c.col).ch, 'x') << c.length;
    if (c.length == 21) {
      EXPECT_EQ(screen().At(1, 80).ch, 'x');
      EXPECT_TRUE(screen().PendingWrap());
    }
  }
}

TEST_F(ConsoleTest, LongItemFromColumnOneRunsOn) {
  // Longer than a row and already at column 1, the item cannot gain by moving down, so it breaks
  // after 80 characters and leaves 20 on row 2.
  console.Print(std::string(100, 'z'));
  EXPECT_EQ(screen().At(2, 20).ch, 'z');
  ExpectCursor(2, 21);
}

TEST_F(ConsoleTest, EmptyTextWithoutLineEndChangesNothing) {
  console.Print(std::string(80, 'a'));
  console.Print("");
  EXPECT_TRUE(screen().PendingWrap());
  // Column 81 is how the pending wrap shows in the cursor position.
  ExpectCursor(1, 81);
}

TEST_F(ConsoleTest, LineEndOnRows24And25ScrollsWindowOnly) {
  // From either row the window moves up by one, "top" is lost and the cursor ends on row 24, never
  // on row 25.
  for (int start : {24, 25}) {
    console.ClearScreen();
    console.MoveCursor(1, 1);
    console.Print("top");
    console.MoveCursor(2, 1);
    console.Print("second");
    console.MoveCursor(25, 1);
    console.Print("fixed");
    console.MoveCursor(24, 1);
    console.Print("last");
    console.MoveCursor(start, 10);
    console.PrintLine();
    ExpectCursor(24, 1);
    EXPECT_EQ(screen().RowText(1).substr(0, 6), "second") << start;
    EXPECT_EQ(screen().RowText(23).substr(0, 4), "last") << start;
    EXPECT_EQ(screen().RowText(24), std::string(80, ' ')) << start;
    EXPECT_EQ(screen().RowText(25).substr(0, 5), "fixed") << start;
  }
}

TEST_F(ConsoleTest, CursorRowInPendingWrapOnLastRows) {
  for (int row : {24, 25}) {
    console.MoveCursor(row, 80);
    console.Print("x");
    // The wrap from row 24 will scroll, and the one from row 25 returns to the window, so both
    // report row 24.
    EXPECT_EQ(console.CursorRow(), 24) << row;
  }
}

TEST_F(ConsoleTest, ColourNumbersMapToCells) {
  // A background of 15 is stored as 7. A foreground of 16 or more means blinking: 20 gives colour
  // 4 with blink.
  console.SetColor(0, 15);
  console.ClearScreen();
  EXPECT_EQ(screen().At(12, 40).attr, (Attr{0, 7, false}));
  console.SetColor(20, 15);
  console.Print("R");
  EXPECT_EQ(screen().At(1, 1).attr, (Attr{4, 7, true}));
  // Leaving out the background keeps the one in force, here 7.
  console.SetColor(15);
  console.Print("W");
  EXPECT_EQ(screen().At(1, 2).attr, (Attr{15, 7, false}));
}

TEST_F(ConsoleTest, CenterTextColumns) {
  struct Case {
    int length;
    int column;
  };
  // The column is half of 80 minus the length, halves to even: length 47 gives 16.5 and so 16,
  // length 21 gives 29.5 and so 30.
  for (const Case c : {Case{12, 34}, Case{26, 27}, Case{46, 17}, Case{47, 16}, Case{21, 30},
                       Case{25, 28}, Case{57, 12}, Case{59, 10}, Case{75, 2}}) {
    console.ClearScreen();
    console.CenterText(std::string(static_cast<std::size_t>(c.length), '#'), 3);
    EXPECT_EQ(screen().At(3, c.column).ch, '#') << c.length;
    // A blank to the left proves that the text starts at the expected column and not earlier.
    EXPECT_EQ(screen().At(3, c.column - 1).ch, ' ') << c.length;
    ExpectCursor(4, 1);
  }
}

TEST_F(ConsoleTest, MoveCursorRoundsHalfToEven) {
  console.MoveCursor(16.5, 29.5);
  ExpectCursor(16, 30);
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeRaiseError5) {
  auto expect_error5 = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number(), 5);
    }
  };
  expect_error5([&] { console.SetColor(32); });
  expect_error5([&] { console.SetColor(0, 16); });
  expect_error5([&] { console.SetColor(0, 0, 16); });
  expect_error5([&] { console.MoveCursor(26, 1); });
  expect_error5([&] { console.MoveCursor(0, 1); });
  expect_error5([&] { console.MoveCursor(1, 81); });
  // The range is checked after rounding: 0.4 becomes column 0, which does not exist.
  expect_error5([&] { console.MoveCursor(1, 0.4); });
}

TEST_F(ConsoleTest, PrintNumberIsOneItemWithTrailingBlank) {
  console.PrintNumber(-0.01f);
  EXPECT_EQ(screen().RowText(1).substr(0, 5), "-.01 ");
  console.MoveCursor(2, 1);
  // Negative zero prints without a minus. Sign place, digit and trailing blank fill three columns,
  // so the cursor stops in column 4.
  console.PrintNumber(-0.0f);
  EXPECT_EQ(screen().RowText(2).substr(0, 3), " 0 ");
  ExpectCursor(2, 4);
}

TEST_F(ConsoleTest, KeysWithoutCharacterAndPolling) {
  // Keys are read in the order pushed, so the four calls below must keep this order.
  terminal.Push(Key::Named(KeyKind::Left));
  terminal.Push(Key::Named(KeyKind::Function, 1));
  terminal.Push(Key::Char('y'));
  terminal.Push(Key::Char(130));
  EXPECT_EQ(console.ReadKey(), 0);
  // A key without a character polls as a zero byte and a code. The list form keeps that zero,
  // where a plain literal would end at it.
  EXPECT_EQ(console.PollKey(), std::string({'\0', '\x3B'}));
  EXPECT_EQ(console.ReadChoiceKey(), "Y");
  EXPECT_EQ(console.ReadChoiceKey(), "\x82");  // upper-casing leaves code 130 alone
}

}  // namespace
}  // namespace heatsink
