/*
 * Drives the result menu, its two ways of clearing values and the load-first prompt with keys
 * typed ahead, then checks the returned Next, the screen cells and the session's calc state. Some
 * tests call ResultMenu directly on a prepared state, while others go through Run from the method
 * menu, so that the form is on the screen as well. Methods A to C share one clear and method D has
 * a narrower one, which is why expectations differ by method. Keys must be queued before the call
 * that reads them.
 */
#include "calc/result_menu.h"

#include <gtest/gtest.h>

#include "calc/calc_screens.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

constexpr std::string_view kMenuLine =
    "[S] Save value [L] Load saved file [R] Restart Calculation [X] Exit [C]lear";

// Gives each value that a clear may touch something other than zero, so a zero found afterwards
// shows that the code under test put it there.
CalcState Filled() {
  CalcState c;
  c.Tj = 125;
  c.Ta = 25;
  c.Tc = 60;
  c.Ts = 50;
  c.Pd = 10;
  c.Rjc = 1.5f;
  c.Rcs = .5f;
  c.Rsa = 8;
  c.Rca = 3;
  c.Method = 1;
  return c;
}

TEST(ResultMenu, DrawnBelowTheFormOverTheChangePrompt) {
  test::Harness h;
  // The keys choose method A, decline the load, enter Tj 125, Ta 25, Pd 10, RΘjc 1.5 and RΘcs .5,
  // then answer N. The row 15 result follows: (125 - 25) / 10 - 1.5 - .5 = 8.
  h.Run(Go(ScreenId::MethodMenu), "1n125\r25\r10\r1.5\r.5\rn");
  test::ExpectMatchesFixture(h.Text(), "calc_result_menu_a.txt");
  // The menu text is 75 characters long and starts in column 2, so it fills columns 2 to 76; the
  // next check covers the blank before it.
  EXPECT_EQ(h.Cells(20, 2, 75), kMenuLine);
  EXPECT_EQ(h.Cells(20, 1, 1), " ");
  EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
  EXPECT_EQ(h.Row(15), "The maximum RΘsa value calculated is--> 8 °C/W");  // form kept
  EXPECT_EQ(h.screen().Row(), 23);
  EXPECT_EQ(h.screen().Col(), 1);
}

TEST(ResultMenu, KeysLeadOnAsTheMenuSays) {
  struct Case {
    Method method;
    std::string_view key;
    Next next;
    // Rca expected after the key, starting from 3 in Filled. On method D's menu X brings it to 0,
    // but R leaves it at 3.
    float Rca;
  };
  const Case cases[] = {
      {Method::A, "r", Go(ScreenId::MethodForm, Method::A), 3},
      {Method::B, "R", Go(ScreenId::MethodForm, Method::B), 3},
      {Method::C, "x", Go(ScreenId::MethodMenu), 3},
      {Method::D, "r", Go(ScreenId::MethodForm, Method::D), 3},
      {Method::D, "X", Go(ScreenId::MethodMenu), 0},  // only the method-D menu zeroes Rca
  };
  for (const Case& c : cases) {
    test::Harness h;
    h.session.calc = Filled();
    // These keys come first in the queue, so if one of them ended the menu, the wrong Next would
    // come back.
    h.Type("q7{F1}\r");  // not offered: ignored
    h.Type(c.key);
    EXPECT_EQ(ResultMenu(h.session, c.method), c.next) << MethodLetter(c.method) << " " << c.key;
    EXPECT_EQ(h.session.calc.Rca, c.Rca);
    EXPECT_EQ(h.session.calc.Tj, 125);
  }
}

TEST(ResultMenu, MethodDMenuSetsMethodFour) {
  test::Harness h;
  h.session.calc.Method = 2;
  h.Type("x");
  ResultMenu(h.session, Method::D);
  EXPECT_EQ(h.session.calc.Method, 4);

  test::Harness ac;
  ac.session.calc.Method = 2;
  ac.Type("x");
  ResultMenu(ac.session, Method::B);
  EXPECT_EQ(ac.session.calc.Method, 2);
}

TEST(ClearValues, AtoCZeroesEveryValueAndTheRcsEntry) {
  test::Harness h;
  h.session.calc = Filled();
  // InterfaceRcs and the Tj entry are set so the checks below can show that this clear leaves them
  // alone; of the two entries set here it zeroes only Rcs.
  h.session.calc.InterfaceRcs = .4f;
  h.session.entries.Rcs.field_value = .7f;
  h.session.entries.Tj.field_value = 125;
  // C clears and stays in the menu, so a second key is needed to make ResultMenu return.
  h.Type("cx");
  EXPECT_EQ(ResultMenu(h.session, Method::A), Go(ScreenId::MethodMenu));
  const CalcState& c = h.session.calc;
  for (float value : {c.Tj, c.Ta, c.Tc, c.Ts, c.Pd, c.Rjc, c.Rcs, c.Rsa, c.Rca})
    EXPECT_EQ(value, 0);
  EXPECT_EQ(c.InterfaceRcs, .4f);
  EXPECT_EQ(c.Method, 1);
  EXPECT_EQ(h.session.entries.Rcs.field_value, 0);
  EXPECT_EQ(h.session.entries.Tj.field_value, 125);
  EXPECT_EQ(h.Cells(23, 34, 12), "DATA CLEARED");  // stays under the redrawn menu
  EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
}

TEST(ClearValues, MethodDLeavesRcsTcTsAndRsa) {
  test::Harness h;
  h.session.calc = Filled();
  // R ends the menu here because X on method D's menu zeroes Rca by itself; with R, the zero Rca
  // must come from the clear.
  h.Type("cr");
  EXPECT_EQ(ResultMenu(h.session, Method::D), Go(ScreenId::MethodForm, Method::D));
  const CalcState& c = h.session.calc;
  for (float value : {c.Tj, c.Ta, c.Pd, c.Rjc, c.Rca}) EXPECT_EQ(value, 0);
  EXPECT_EQ(c.Rcs, .5f);
  EXPECT_EQ(c.Tc, 60);
  EXPECT_EQ(c.Ts, 50);
  EXPECT_EQ(c.Rsa, 8);
  EXPECT_EQ(h.Row(23), "                                 DATA CLEARED");
}

TEST(ClearValues, ClearThenRestartAsksWithZeros) {
  struct Case {
    Method method;
    std::string_view keys;  // the first pass, N, C, R
    std::vector<std::string_view> rows;
  };
  const Case cases[] = {
      {Method::A,
       "125\r25\r10\r1.5\r.5\rncr",
       {"Enter value for Tj < 0 >?", "Enter value for Ta < 0 >?", "Enter value for Pd < 0 >?",
        "Enter value for RΘjc < 0 >?", "Enter value for RΘcs < .4 >?"}},
      {Method::B,
       "30\r20\r5\r.3\rncr",
       {"Enter value for Tc < 0 >?", "Enter value for Ta < 0 >?", "Enter value for Pd < 0 >?",
        "Enter value for RΘcs < .4 >?"}},
      {Method::C,
       "54\r25\r100\rncr",
       {"Enter value for Ts < 0 >?", "Enter value for Ta < 0 >?", "Enter value for Pd < 0 >?"}},
      {Method::D,
       "150\r50\r4\r2.5\rncr",
       {"Enter value for Tj < 0 >?", "Enter value for Ta < 0 >?", "Enter value for Pd < 0 >?",
        "Enter value for RΘjc < 0 >?"}},
  };
  for (const Case& c : cases) {
    test::Harness h;
    // This survives the clear and comes back as the default for RΘcs, so methods A and B offer .4
    // on the second pass while their other prompts offer 0.
    h.session.calc.InterfaceRcs = .4f;
    // Method A gives '0' + 1 = '1', which picks it on the method menu. N then declines the load,
    // the case's keys follow, and one Enter per expected row takes each default of the second
    // pass.
    std::string keys(1, static_cast<char>('0' + MethodNumber(c.method)));
    keys.append("n");
    keys.append(c.keys);
    keys.append(std::string(c.rows.size(), '\r'));
    h.Run(Go(ScreenId::MethodMenu), keys);
    // The form asks its first question on row 8 and each further one a row lower.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(h.Row(8 + static_cast<int>(i)), c.rows[i]) << "method " << MethodLetter(c.method);
  }
}

TEST(LoadFirstPrompt, AsksOnRow20OfTheMethodMenuAndNClearsThenOpensTheForm) {
  // A and D stand for the two kinds of clear.
  for (Method method : {Method::A, Method::D}) {
    test::Harness h;
    h.session.calc = Filled();
    h.session.calc.PreEntry = 0;
    h.Type(std::string(1, static_cast<char>('0' + MethodNumber(method))));
    ASSERT_EQ(MethodMenu(h.session), Go(ScreenId::LoadFirstPrompt, method));
    // Set again after the menu has run, so that the values checked below show what LoadFirstPrompt
    // did, whatever the menu changed.
    h.session.calc.Tc = 60;
    h.session.calc.Rsa = 8;
    h.session.calc.Rca = 3;
    // The z is no answer to the question and must be passed over; N is the answer.
    h.Type("zn");
    EXPECT_EQ(LoadFirstPrompt(h.session, method), Go(ScreenId::MethodForm, method));
    EXPECT_EQ(h.Row(1), "                          Equations and Calculations");
    EXPECT_EQ(h.Row(20), "Do you have a file that you wish to load first (Y/N)");
    EXPECT_EQ(h.Cells(23, 34, 12), "DATA CLEARED");
    EXPECT_EQ(h.session.calc.PreEntry, 1);
    EXPECT_EQ(h.session.errors.handler(), HandlerKind::Trap);
    EXPECT_EQ(h.session.calc.Rca, 0);
    // Only the A-C clear takes Tc and Rsa.
    EXPECT_EQ(h.session.calc.Tc, method == Method::D ? 60 : 0);
    EXPECT_EQ(h.session.calc.Rsa, method == Method::D ? 8 : 0);
    EXPECT_EQ(h.session.calc.Method, MethodValue(method));
  }
}

}  // namespace
}  // namespace heatsink
