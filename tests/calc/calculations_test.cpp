/*
 * Checks the arithmetic of the four calculation methods without driving a form: inputs go straight
 * into session.calc, a calculation runs, and the stored float is compared exactly.
 * TruncateToHundredths, the cut to two decimals, is tested first on its own. With the error trap
 * set, a failing step prints the trap line at the cursor and leaves its target as it was, so the
 * trap has to be set on a new Harness before anything is calculated.
 */
#include "calc/calculations.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "calc/methods.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

constexpr std::string_view kTrapLine = "YOU ARE IN ERROR..PLEASE REDO";

struct TruncateCase {
  float in;
  float out;
};

TEST(TruncateToHundredths, CutsTowardMinusInfinityWithSingleRoundings) {
  const TruncateCase cases[] = {
      {1.3333333f, 1.33f}, {-0.123f, -0.13f}, {0.29f, 0.29f},  // 0.28 if kept in double
      {2.5f, 2.5f},        {-2.3f, -2.3f},    {0.0f, 0.0f},
      {-0.001f, -0.01f},   {1.83333f, 1.83f}, {12345.678f, 12345.67f},
  };
  for (const TruncateCase& c : cases) {
    test::Harness h;
    h.session.errors.SetErrorTrap();
    Steps steps(h.console, h.session.errors, "test");
    float value = c.in;
    TruncateToHundredths(steps, value);
    EXPECT_EQ(value, c.out) << "from " << c.in;
  }
}

TEST(TruncateToHundredths, OverflowingStepIsSkippedAndTheRestGoOn) {
  test::Harness h;
  h.session.errors.SetErrorTrap();
  Steps steps(h.console, h.session.errors, "test");
  float value = 3e37f;  // x100 is beyond the float range: that step keeps 3e37
  TruncateToHundredths(steps, value);
  // 3e37 is already whole, so the floor leaves it alone and only the division changes it, to about
  // 3e35.
  EXPECT_EQ(value, static_cast<float>(static_cast<double>(3e37f) / 100));
  EXPECT_EQ(h.Row(1), kTrapLine);
}

struct CalcCase {
  Method method;
  CalcState in;
  float expected;
};

CalcState Values(float Tj, float Ta, float Tc, float Ts, float Pd, float Rjc, float Rcs) {
  CalcState c;
  c.Tj = Tj;
  c.Ta = Ta;
  c.Tc = Tc;
  c.Ts = Ts;
  c.Pd = Pd;
  c.Rjc = Rjc;
  c.Rcs = Rcs;
  return c;
}

// Returns the field the method writes: Rca for D, Rsa for the others.
float RunCalculation(Method method, Session& session) {
  switch (method) {
    case Method::A: CalculateA(session); return session.calc.Rsa;
    case Method::B: CalculateB(session); return session.calc.Rsa;
    case Method::C: CalculateC(session); return session.calc.Rsa;
    case Method::D: CalculateD(session); return session.calc.Rca;
  }
  return 0;
}

TEST(Calculate, ResultsOfTheFourMethods) {
  // A is (Tj - Ta) / Pd - (Rjc + Rcs): 100 / 30 - 2 = 1.333, cut to 1.33. B is (Tc - Ta) / Pd -
  // Rcs: -10 / 5 - .3 = -2.3. C is (Ts - Ta) / Pd: 29 / 100 = .29. D is (Tj - Ta) / Pd - Rjc: 75 /
  // 50 - 2 = -.5.
  const CalcCase cases[] = {
      {Method::A, Values(125, 25, 0, 0, 10, 1.5f, .5f), 8},
      {Method::A, Values(125, 25, 0, 0, 30, 1.5f, .5f), 1.33f},
      {Method::B, Values(0, 40, 30, 0, 5, 0, .3f), -2.3f},
      {Method::C, Values(0, 25, 0, 54, 100, 0, 0), 0.29f},
      {Method::D, Values(150, 50, 0, 0, 4, 2.5f, 0), 22.5f},
      {Method::D, Values(100, 25, 0, 0, 50, 2, 0), -0.5f},
      {Method::D, Values(125, 25, 0, 0, 30, 1.5f, 9), 1.83f},  // Rcs plays no part in D
  };
  for (const CalcCase& c : cases) {
    test::Harness h;
    h.session.errors.SetErrorTrap();
    h.session.calc = c.in;
    EXPECT_EQ(RunCalculation(c.method, h.session), c.expected)
        << "method " << MethodLetter(c.method) << " expected " << c.expected;
  }
}

TEST(Calculate, NegativeSinkResultPrintsTheMessageOnRows17And18) {
  test::Harness h;
  h.session.errors.SetErrorTrap();
  h.session.calc = Values(0, 40, 30, 0, 5, 0, .3f);
  CalculateB(h.session);
  EXPECT_EQ(h.Row(17), "Calculation gives a negative value for RΘsa. There is no heat sink");
  EXPECT_EQ(h.Row(18), "that can solve this problem.");

  test::Harness d;  // method D leaves the message to its form
  d.session.errors.SetErrorTrap();
  d.session.calc = Values(100, 25, 0, 0, 50, 2, 0);
  CalculateD(d.session);
  EXPECT_EQ(d.Text(), test::Harness().Text());
}

TEST(Calculate, FailedFirstStepKeepsThePreviousResult) {
  struct FailCase {
    Method method;
    CalcState in;
  };
  const CalcState zero_power = Values(125, 25, 60, 50, 0, 1, 1);
  // Tj - Ta is twice FLT_MAX, so the subtraction already overflows; Pd is 1 to keep the division
  // out of it.
  const CalcState overflow = Values(FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, 1, 0, 0);
  const FailCase cases[] = {{Method::A, zero_power}, {Method::B, zero_power},
                            {Method::C, zero_power}, {Method::D, zero_power},
                            {Method::A, overflow},   {Method::D, overflow}};
  for (const FailCase& c : cases) {
    test::Harness h;
    h.session.errors.SetErrorTrap();
    h.session.calc = c.in;
    // The two values differ, so reading or writing the wrong field shows, and both are whole
    // hundredths, which truncation leaves unchanged.
    h.session.calc.Rsa = 4.25f;
    h.session.calc.Rca = -1.5f;
    h.console.MoveCursor(13, 1);
    const float result = RunCalculation(c.method, h.session);
    EXPECT_EQ(result, c.method == Method::D ? -1.5f : 4.25f);
    EXPECT_EQ(h.Row(13), kTrapLine) << "method " << MethodLetter(c.method);
    EXPECT_FALSE(h.session.errors.active());
  }
}

}  // namespace
}  // namespace heatsink
