/*
 * Drives the method forms with scripted keys, then checks the screen, the values in session.calc
 * and the error handler. A form asks for its values from row 8 down, offering the stored value as
 * default, echoes them into the formula above, and prints the result followed by a question about
 * changing values. Each script ends at the point under test, so the checks see the screen as it
 * stands there. Tests come in through the method menu with RunFromMenu, or start at the form
 * itself when they preset values.
 */
#include "calc/method_form.h"

#include <gtest/gtest.h>

#include "calc/methods.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

constexpr std::string_view kTrapLine = "YOU ARE IN ERROR..PLEASE REDO";

// From the method menu: the method key, N at the load-first prompt, then keys.
void RunFromMenu(test::Harness& h, char method, std::string_view keys) {
  std::string script(1, method);
  script.append("n");
  script.append(keys);
  h.Run(Go(ScreenId::MethodMenu), script);
}

// The five symbols take 3 cells each and their descriptions 10, 10, 13, 13 and 19, which fills row
// 1 to exactly 80. Row 2 is full too, so the cursor waits at its end with the wrap pending:
// PrintLine must then land on row 3, where a wrap already carried out would put it on row 4.
TEST(LegendHeader, FillsRowsOneAndTwoAndLeavesThePendingWrap) {
  test::Harness h;
  h.console.SetColor(15, 0);
  LegendHeader(h.console);
  EXPECT_EQ(h.Row(1),
            "Tj =junc.tempTc =case tempTs = sink temp  Ta =ambient tempPd =power dissispation");
  EXPECT_EQ(h.screen().DumpRowAttrs(1),
            "1-3 15/0, 4-13 0/7, 14-16 15/0, 17-26 0/7, 27-29 15/0, 30-42 0/7, 43-45 15/0, "
            "46-58 0/7, 59-61 15/0, 62-80 0/7");
  std::string rule;
  for (int i = 0; i < 80; ++i) rule.append("─");
  EXPECT_EQ(h.Row(2), rule);
  EXPECT_EQ(h.screen().DumpRowAttrs(2), "1-80 15/0");
  h.console.PrintLine();
  EXPECT_EQ(h.screen().Row(), 3);
  EXPECT_EQ(h.screen().Col(), 1);
}

// (125 - 25) / 10 - (1.5 + .5) = 8. Printed numbers carry a blank in front for the sign and one
// behind, and drop the zero before the point, so .5 fills the four cells " .5 ".
TEST(MethodForm, FirstPassOfFormA) {
  test::Harness h;
  RunFromMenu(h, '1', "125\r25\r10\r1.5\r.5\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_a_first_pass.txt");
  // The formula: minus sign, label, bar, gaps, and the values echoed into it.
  EXPECT_EQ(h.Cells(4, 36, 1), "-");
  EXPECT_EQ(h.Cells(5, 24, 4), "RΘsa");
  EXPECT_EQ(h.Cells(5, 31, 11), "───────────");
  EXPECT_EQ(h.Cells(4, 31, 5), " 125 ");
  EXPECT_EQ(h.Cells(4, 37, 4), " 25 ");
  EXPECT_EQ(h.Cells(6, 34, 4), " 10 ");
  EXPECT_EQ(h.Cells(5, 45, 8), "( 1.5  +");
  EXPECT_EQ(h.Cells(5, 53, 7), " .5   )");
  EXPECT_EQ(h.Cells(15, 40, 3), " 8 ");
  EXPECT_EQ(h.screen().DumpRowAttrs(15), "1-39 15/0, 40-42 0/7, 43-80 15/0");
  EXPECT_EQ(h.Row(20), "Would you like to change any values? (Y/N)");
  EXPECT_EQ(h.session.calc.Rsa, 8);
  EXPECT_EQ(h.session.calc.PreEntry, 0);
}

TEST(MethodForm, FirstPassOfFormBWithNegativeResult) {
  test::Harness h;
  RunFromMenu(h, '2', "30\r40\r5\r.3\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_b_negative.txt");
  EXPECT_EQ(h.Cells(5, 1, 23), "METHOD (B)-->          ");
  EXPECT_EQ(h.Cells(5, 46, 4), " .3 ");
  // (30 - 40) / 5 - .3 = -2.3; the minus sign takes the cell that is blank for a positive number.
  EXPECT_EQ(h.Cells(15, 40, 5), "-2.3 ");
  EXPECT_EQ(h.Row(17), "Calculation gives a negative value for RΘsa. There is no heat sink");
  EXPECT_EQ(h.Row(18), "that can solve this problem.");
  // Forms B, C and D word this question without the question mark that form A prints before (Y/N).
  EXPECT_EQ(h.Row(20), "Would you like to change any values (Y/N)");
}

TEST(MethodForm, FirstPassOfFormC) {
  test::Harness h;
  RunFromMenu(h, '3', "54\r25\r100\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_c_first_pass.txt");
  EXPECT_EQ(h.Cells(15, 40, 5), " .29 ");
  EXPECT_EQ(h.Row(12), "");  // no prompt after Pd
  EXPECT_EQ(h.Row(20), "Would you like to change any values (Y/N)");
}

// Form D puts its result on row 13, the message on 15 and 16 and the question on 18, each two rows
// higher than in the other forms. The result is 75 / 50 - 2 = -.5.
TEST(MethodForm, FirstPassOfFormDWithNegativeResult) {
  test::Harness h;
  RunFromMenu(h, '4', "100\r25\r50\r2\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_d_negative.txt");
  EXPECT_EQ(h.Cells(5, 24, 4), "RΘca");
  EXPECT_EQ(h.Row(12), "");
  EXPECT_EQ(h.Cells(13, 40, 4), "-.5 ");
  EXPECT_EQ(h.Row(15), "Calculation gives a negative value for RΘca. There is no heat sink");
  EXPECT_EQ(h.Row(16), "that can solve this problem.");
  EXPECT_EQ(h.Row(18), "Would you like to change any values (Y/N)");
}

TEST(MethodForm, ResultRowsOfFurtherCases) {
  struct Case {
    char method;
    std::string_view keys;
    int row;
    std::string_view result_row;
  };
  const Case cases[] = {
      {'1', "125\r25\r30\r1.5\r.5\r", 15, "The maximum RΘsa value calculated is--> 1.33 °C/W"},
      {'4', "150\r50\r4\r2.5\r", 13, "The maximum RΘca value calculated is--> 22.5 °C/W"},
      {'4', "125\r25\r30\r1.5\r", 13, "The maximum RΘca value calculated is--> 1.83 °C/W"},
  };
  for (const Case& c : cases) {
    test::Harness h;
    RunFromMenu(h, c.method, c.keys);
    EXPECT_EQ(h.Row(c.row), c.result_row);
    // The negative message would start two rows below the result: row 17 in form A, row 15 in form
    // D.
    EXPECT_EQ(h.Row(c.row + 2), "") << "no negative message";
  }
}

// Blanks inside a number are ignored, quotes are stripped and text after the number is dropped.
// Text without a number counts as zero, and zero means keep the default, so typing 0 cannot reset
// a stored value.
TEST(MethodForm, ValueRulesKeepTheDefaultUnlessANumberOtherThanZeroIsTyped) {
  struct Case {
    std::string_view answer;
    float Tj;
  };
  const Case cases[] = {{"\r", 25},     {"0\r", 25},        {"abc\r", 25},    {"-5\r", -5},
                        {"30 C\r", 30}, {" 1 2 5 \r", 125}, {"\"12\"\r", 12}, {"1.5e2\r", 150}};
  for (const Case& c : cases) {
    test::Harness h;
    h.session.calc.Tj = 25;
    // A power other than zero keeps the division from failing, so only the answer for Tj varies
    // between cases.
    h.session.calc.Pd = 10;
    std::string keys(c.answer);
    // Enter for each of the four remaining prompts: Ta, Pd, Rjc and Rcs.
    keys.append("\r\r\r\r");
    h.Run(Go(ScreenId::MethodForm, Method::A), keys);
    EXPECT_EQ(h.session.calc.Tj, c.Tj) << "answer " << c.answer;
    EXPECT_EQ(h.Cells(8, 1, 26), "Enter value for Tj < 25 >?");
  }
}

TEST(MethodForm, ZeroPowerInFormAPrintsTheNoticeAndShowsZero) {
  test::Harness h;
  h.session.calc.Rsa = 7.5f;  // form A zeroes it on every pass
  h.console.SetColor(15, 0);
  // The empty third answer leaves Pd at 0, so the division fails and Rsa stays at the zero the
  // form gave it, not 7.5.
  h.Run(Go(ScreenId::MethodForm, Method::A), "125\r25\r\r1.5\r.5\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_a_zero_power.txt");
  EXPECT_EQ(h.Row(13), kTrapLine);
  // Cells 12 to 16 hold the word ERROR, the one part of the line with the starred attribute.
  EXPECT_EQ(h.screen().DumpRowAttrs(13), "1-11 15/0, 12-16 15/0*, 17-80 15/0");
  EXPECT_EQ(h.Row(15), "The maximum RΘsa value calculated is--> 0 °C/W");
  EXPECT_EQ(h.Row(20), "Would you like to change any values? (Y/N)");
}

TEST(MethodForm, ZeroPowerInFormsBAndCKeepsThePreviousResult) {
  for (Method method : {Method::B, Method::C}) {
    test::Harness h;
    h.session.calc.Rsa = 7.5f;
    h.Run(Go(ScreenId::MethodForm, method), "60\r25\r\r\r");
    // The trap line follows the last prompt: B asks four values on rows 8 to 11, C three on rows 8
    // to 10.
    EXPECT_EQ(h.Row(method == Method::B ? 12 : 11), kTrapLine);
    EXPECT_EQ(h.Row(15), "The maximum RΘsa value calculated is--> 7.5 °C/W");
  }
}

// The trap line takes row 12 and pushes the result from row 13 to 14, while the question stays on
// row 18.
TEST(MethodForm, ZeroPowerInFormDMovesTheResultOneRowDown) {
  test::Harness h;
  h.session.calc.Rca = 3.25f;
  h.Run(Go(ScreenId::MethodForm, Method::D), "100\r25\r\r2\r");
  test::ExpectMatchesFixture(h.Text(), "calc_form_d_zero_power.txt");
  EXPECT_EQ(h.Row(12), kTrapLine);
  EXPECT_EQ(h.Row(13), "");
  EXPECT_EQ(h.Row(14), "The maximum RΘca value calculated is--> 3.25 °C/W");
  EXPECT_EQ(h.Row(18), "Would you like to change any values (Y/N)");
}

// Pd is left at 0 to force an error. The form has to replace the result menu's handler before it
// calculates, or the error would not end in the trap line.
TEST(MethodForm, ErrorTrapIsSetAgainAfterASaveLeftTheResultMenuAsHandler) {
  for (Method method : {Method::A, Method::D}) {
    test::Harness h;
    h.session.errors.SetScreenHandler(ResultMenuHandlerCode(method));
    h.Run(Go(ScreenId::MethodForm, method), "100\r25\r\r2\r\r");
    EXPECT_EQ(h.session.errors.handler(), HandlerKind::Trap);
    EXPECT_EQ(h.Row(method == Method::A ? 13 : 12), kTrapLine);
  }
}

// 1E39 is above the float maximum of about 3.4E38, so Ts keeps 0 and the form moves on to Ta
// without asking again. The result is (0 - 25) / 4 = -6.25.
TEST(MethodForm, ValueBeyondSingleRangeIsTrappedAndTheFormGoesOn) {
  test::Harness h;
  h.Run(Go(ScreenId::MethodForm, Method::C), "1E39\r25\r4\r");
  EXPECT_EQ(h.session.calc.Ts, 0);
  EXPECT_EQ(h.session.calc.Ta, 25);
  EXPECT_EQ(h.Row(15), "The maximum RΘsa value calculated is-->-6.25 °C/W");
}

TEST(MethodForm, YesRedrawsTheFormWithThePreviousValues) {
  test::Harness h;
  RunFromMenu(h, '1', "125\r25\r10\r1.5\r.5\ry");
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 125 >?");
  for (int row = 9; row <= 25; ++row) EXPECT_EQ(h.Row(row), "") << "row " << row;
  EXPECT_EQ(h.Cells(4, 31, 5), "     ");  // a fresh formula

  test::Harness again;
  // Five Enters accept the values of the first pass, so the second pass arrives at 8 again.
  RunFromMenu(again, '1', "125\r25\r10\r1.5\r.5\ry\r\r\r\r\r");
  EXPECT_EQ(again.Row(9), "Enter value for Ta < 25 >?");
  EXPECT_EQ(again.Row(10), "Enter value for Pd < 10 >?");
  EXPECT_EQ(again.Row(11), "Enter value for RΘjc < 1.5 >?");
  EXPECT_EQ(again.Row(12), "Enter value for RΘcs < .5 >?");
  EXPECT_EQ(again.Row(15), "The maximum RΘsa value calculated is--> 8 °C/W");
}

// With InterfaceRcs set, the .2 typed in the first pass counts for that calculation only; the next
// pass offers .4 again. Without it, the default is the value typed before, as in the test above.
TEST(MethodForm, InterfaceValueIsTheRcsDefaultOnEveryPass) {
  test::Harness h;
  h.session.calc.InterfaceRcs = 0.4f;
  RunFromMenu(h, '1', "125\r25\r10\r1.5\r.2\r");
  EXPECT_EQ(h.Row(12), "Enter value for RΘcs < .4 >? .2");
  EXPECT_EQ(h.session.calc.Rsa, 8.3f);  // 10 - 1.7

  test::Harness again;
  again.session.calc.InterfaceRcs = 0.4f;
  RunFromMenu(again, '1', "125\r25\r10\r1.5\r.2\ry\r\r\r\r");
  EXPECT_EQ(again.Row(8), "Enter value for Tj < 125 >?");
  EXPECT_EQ(again.Row(12), "Enter value for RΘcs < .4 >?");
}

// Rcs ends at 0 although both it and InterfaceRcs were set, and the result is 100 / 4 - 2.5 =
// 22.5. Tc and Rsa belong to other methods and must come through unchanged.
TEST(MethodForm, FormDZeroesRcsAndIgnoresTheInterfaceValue) {
  test::Harness h;
  h.session.calc.InterfaceRcs = 0.4f;
  h.session.calc.Rcs = 2;
  h.session.calc.Tc = 5;
  h.session.calc.Rsa = 6;
  h.Run(Go(ScreenId::MethodForm, Method::D), "150\r50\r4\r2.5\r");
  EXPECT_EQ(h.session.calc.Rcs, 0);
  EXPECT_EQ(h.session.calc.Rca, 22.5f);
  EXPECT_EQ(h.session.calc.Tc, 5);
  EXPECT_EQ(h.session.calc.Rsa, 6);
  EXPECT_EQ(h.session.calc.InterfaceRcs, 0.4f);
}

}  // namespace
}  // namespace heatsink
