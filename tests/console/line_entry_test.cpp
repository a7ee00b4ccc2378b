/*
 * Drives the line editor and the numeric prompt with scripted keys, then checks the value they
 * give, the cells and cursor they leave and the errors they raise. Keys are queued before the
 * call, because the entry reads on until Enter or a break ends it. Both fixtures hold a fresh
 * harness per test, so screen contents, error state and remembered numbers carry over between
 * calls inside one test but not between tests.
 */
#include "console/line_entry.h"

#include <gtest/gtest.h>

#include "console/cp437_text.h"
#include "console/error_state.h"
#include "console/run_time_error.h"
#include "console/value_prompt.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

class LineEntryTest : public ::testing::Test {
 protected:
  test::Harness h;

  std::string Enter(std::string_view prompt, std::string_view keys) {
    h.Type(keys);
    return LineEntry(h.console, prompt);
  }
};

TEST_F(LineEntryTest, PromptThenTypedLineAndCursorBelow) {
  h.console.SetColor(15, 0);
  h.console.MoveCursor(5, 1);
  // Left puts the cursor back on the b and X overwrites it, so typing replaces characters rather
  // than inserting them.
  EXPECT_EQ(Enter("Name", "ab{Left}X\r"), "aX");
  EXPECT_EQ(h.Row(5), "Name? aX");
  EXPECT_EQ(h.screen().Row(), 6);
  EXPECT_EQ(h.screen().Col(), 1);
  EXPECT_EQ(h.terminal.last_cursor(), CursorShape::Underline);  // shown while typing
  // "Name? " fills columns 1 to 6, so column 7 holds the first typed character, in the colours set
  // above.
  EXPECT_EQ(h.console.screen().At(5, 7).attr, (Attr{15, 0, false}));
}

TEST_F(LineEntryTest, DeletedCharactersLeaveTheScreen) {
  h.console.MoveCursor(3, 1);
  // The remaining digits must close up to the left with no stale "45" after them, or the row check
  // below fails.
  EXPECT_EQ(Enter("", "12345{Home}{Del}{Del}\r"), "345");
  EXPECT_EQ(h.Row(3), "? 345");
}

TEST_F(LineEntryTest, RedoFromStartTwoRowsDown) {
  h.console.MoveCursor(8, 1);
  h.console.Print("row 9 stays");
  h.console.MoveCursor(9, 1);
  h.console.Print("keep");
  h.console.MoveCursor(8, 1);
  // The comma makes the first answer unacceptable, so the call asks again instead of returning. "?
  // 1,5" covers just the first five columns of the old text.
  EXPECT_EQ(Enter("", "1,5\r15\r"), "15");
  EXPECT_EQ(h.Row(8), "? 1,5 stays");
  EXPECT_EQ(h.Row(9), "keep");
  EXPECT_EQ(h.Row(10), "Redo from start");
  EXPECT_EQ(h.Row(11), "? 15");
}

TEST_F(LineEntryTest, LongLineRunsOnAndScrollsAtTheBottom) {
  h.console.MoveCursor(24, 1);
  h.console.Print("Q");
  h.console.MoveCursor(23, 1);
  h.console.Print("above");
  // The "? " takes columns 70 and 71, so typing starts in column 72 and 9 of the 20 characters fit
  // on this row.
  h.console.MoveCursor(24, 70);
  const std::string typed(20, 'w');
  EXPECT_EQ(Enter("", typed + "{Home}X\r"), "X" + typed.substr(1));
  // Columns 72-80 held 9 characters, the rest ran on to a new row 24, and
  // the line end of Enter scrolled once more.
  EXPECT_EQ(h.Row(21), "above");
  // Home went back across the row break to the first typed character, where X replaced a w.
  EXPECT_EQ(h.Cells(22, 70, 11), "? X" + std::string(8, 'w'));
  EXPECT_EQ(h.Row(23), std::string(11, 'w'));
  // Enter moves below the whole entry, although the cursor stood in its first row.
  EXPECT_EQ(h.Row(24), "");
  EXPECT_EQ(h.screen().Row(), 24);
}

TEST_F(LineEntryTest, CtrlCIsTheBreak) {
  try {
    Enter("", "12\x03");
    ADD_FAILURE() << "no break";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number(), error::kBreak);
  }
}

TEST_F(LineEntryTest, TheLimitSoundsTheBell) {
  // The 256th character is refused with one bell, while Enter still works on the full line.
  EXPECT_EQ(Enter("", std::string(256, '1') + "\r").size(), 255u);
  EXPECT_EQ(h.terminal.bells(), 1);
}

class ValuePromptTest : public ::testing::Test {
 protected:
  test::Harness h;
  // Refers into h, so it must be declared after it.
  ErrorState& errors = h.session.errors;
  float field = 25;
  // Kept between the prompts of one test, as the overflow test needs an earlier answer to be
  // remembered.
  EntryField entry;

  void Prompt(std::string_view keys) {
    h.Type(keys);
    h.console.MoveCursor(8, 1);
    // The value is echoed at row 4, column 31, as the first two numbers of the last argument say.
    ValuePrompt(h.console, errors, "Enter value for Tj <", field, entry, {4, 31, 9});
  }
};

TEST_F(ValuePromptTest, AnswersThatKeepOrReplaceTheValue) {
  struct Case {
    const char* typed;
    float value;
  };
  // No answer, zero and text without digits keep 25. Blanks between digits are skipped, a letter
  // ends the number and enclosing quotes are dropped.
  const Case cases[] = {{"", 25},     {"0", 25},        {"-10", -10},  {"abc", 25},
                        {"30 C", 30}, {" 1 2 5 ", 125}, {"\"12\"", 12}};
  errors.SetErrorTrap();
  for (const Case& c : cases) {
    field = 25;
    Prompt(std::string(c.typed) + "\r");
    EXPECT_EQ(field, c.value) << c.typed;
  }
}

TEST_F(ValuePromptTest, ShowsCurrentValueAndEchoes) {
  errors.SetErrorTrap();
  Prompt("1.5\r");
  // The number is shown with a sign place before it and a blank after it, hence "< 25 >".
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 25 >? 1.5");
  EXPECT_EQ(h.Cells(4, 31, 5), " 1.5 ");
  EXPECT_EQ(h.screen().Row(), 9);
  EXPECT_EQ(h.screen().Col(), 1);
}

TEST_F(ValuePromptTest, OverflowGoesToErrorTrapAndUsesLastGoodNumber) {
  errors.SetErrorTrap();
  Prompt("1E39\r");
  EXPECT_EQ(field, 25);  // no number typed before: the value is kept
  EXPECT_EQ(h.Row(9), "YOU ARE IN ERROR..PLEASE REDO");
  EXPECT_TRUE(h.screen().At(9, 12).attr.blink);
  Prompt("40\r");
  // Differs from 40 so that the check can tell the remembered number from a field left unchanged.
  field = 7;
  Prompt("1E39\r");
  EXPECT_EQ(field, 40);  // the number last converted for the field
  // Once the trap has dealt with the error, the state is clear again and a later overflow can be
  // trapped too.
  EXPECT_FALSE(errors.active());
  EXPECT_EQ(errors.last_error(), 0);
}

TEST_F(ValuePromptTest, WithoutHandlerAnOverflowIsFatal) {
  try {
    // With no trap set, the overflow leaves the prompt as an exception instead of falling back to
    // an earlier number.
    Prompt("1E39\r");
    ADD_FAILURE() << "not fatal";
  } catch (const FatalErrorTransfer& fatal) {
    EXPECT_EQ(fatal.number, error::kOverflow);
  }
}

}  // namespace
}  // namespace heatsink
