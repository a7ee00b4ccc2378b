/*
 * Checks what happens when a step of a screen throws a RunTimeError under each handler setting.
 * With the error trap, Steps prints a line and goes on with the next step. With a screen handler
 * or none, control leaves as a ScreenHandlerTransfer or a FatalErrorTransfer, and the later steps
 * do not run. The last two tests cover the report shown for a fatal error.
 */
#include "console/error_state.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace heatsink {
namespace {

// A small screen of three numbered steps whose second one fails.
class StepsTest : public ::testing::Test {
 protected:
  test::Harness h;
  // Refers into `h`, so `h` must stay declared before it: members are initialized in the order of
  // their declaration.
  ErrorState& errors = h.session.errors;
  bool third_ran = false;

  void RunSteps(int failing_error = error::kDivisionByZero) {
    h.console.SetColor(15, 0);
    h.console.MoveCursor(10, 1);
    Steps steps(h.console, errors, "test screen");
    steps.Run([&] { h.console.PrintLine("step 1"); });
    steps.Run([&] {
      // What is left of a failing step is dropped; the trap resumes at the next step, not at the
      // next statement.
      throw RunTimeError(failing_error);
      h.console.PrintLine("never");
    });
    steps.Run([&] {
      third_ran = true;
      h.console.PrintLine("step 3");
    });
  }
};

TEST_F(StepsTest, ErrorTrapPrintsItsLineAndGoesOnWithTheNextStep) {
  errors.SetErrorTrap();
  RunSteps();
  EXPECT_EQ(h.Row(10), "step 1");
  EXPECT_EQ(h.Row(11), "YOU ARE IN ERROR..PLEASE REDO");
  EXPECT_EQ(h.Row(12), "step 3");
  // Columns 12 to 16 are the word ERROR, which has an attribute of its own; the rest of the text
  // keeps the color set in RunSteps.
  EXPECT_EQ(h.screen().DumpRowAttrs(11), "1-11 15/0, 12-16 15/0*, 17-29 15/0, 30-80 7/0");
  EXPECT_FALSE(errors.active());
  EXPECT_EQ(errors.last_error(), 0);
  RunSteps();  // the trap can be entered again and again
  EXPECT_EQ(h.Row(11), "YOU ARE IN ERROR..PLEASE REDO");
}

TEST_F(StepsTest, ScreenHandlerTransfersControl) {
  errors.SetScreenHandler(ResultMenuHandlerCode(Method::B));
  try {
    RunSteps();
    ADD_FAILURE() << "no transfer";
  } catch (const ScreenHandlerTransfer& transfer) {
    EXPECT_EQ(HandlerScreen(transfer.screen), Go(ScreenId::ResultMenu, Method::B));
  }
  EXPECT_FALSE(third_ran);
  // The error must be closed before control leaves, since an error still active would make the
  // next one fatal.
  EXPECT_FALSE(errors.active());
}

TEST_F(StepsTest, NoHandlerIsFatal) {
  try {
    RunSteps();
    ADD_FAILURE() << "not fatal";
  } catch (const FatalErrorTransfer& fatal) {
    EXPECT_EQ(fatal.number, error::kDivisionByZero);
    EXPECT_EQ(fatal.location, "test screen");
  }
  EXPECT_FALSE(third_ran);
}

TEST_F(StepsTest, BreakAndAnActiveErrorAreFatalWhateverTheHandler) {
  errors.SetErrorTrap();
  EXPECT_THROW(RunSteps(error::kBreak), FatalErrorTransfer);
  // Marks an error as already being handled, so the next one is fatal although the trap is still
  // set.
  errors.Activate(error::kOverflow);
  EXPECT_THROW(RunSteps(), FatalErrorTransfer);
}

TEST(FatalErrorReport, MessageLocationAndKey) {
  test::Harness h;
  h.console.SetColor(15, 0);
  h.console.MoveCursor(5, 1);
  h.console.Print("x");
  // The report waits for a key, so one is queued first; the pending count of 0 below shows that it
  // was taken.
  h.Type("k");
  EXPECT_NE(FatalErrorReport(h.console, error::kFileNotFound, "main menu"), 0);
  EXPECT_EQ(h.Row(6), "File not found in main menu");
  EXPECT_EQ(h.Row(7), "");
  EXPECT_EQ(h.Row(8), "Hit any key to return to system");
  EXPECT_EQ(h.terminal.pending(), 0u);
  EXPECT_EQ(h.screen().Row(), 9);
}

// Unlike other messages, *Break* continues the current line and names no location.
TEST(FatalErrorReport, BreakIsPrintedAtTheCursor) {
  test::Harness h;
  h.console.MoveCursor(5, 1);
  h.console.Print("? 12");
  h.Type("k");
  FatalErrorReport(h.console, error::kBreak, "value entry");
  EXPECT_EQ(h.Row(5), "? 12*Break*");
  EXPECT_EQ(h.Row(7), "Hit any key to return to system");
}

}  // namespace
}  // namespace heatsink
