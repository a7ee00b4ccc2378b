/*
 * Works out the thermal resistance for methods A to D from the values in CalcState. Each method
 * hands Calculate the field to fill and its formula as a lambda; Calculate stores the outcome and
 * cuts it to hundredths through one Steps object. A to C fill Rsa and then offer the
 * negative-value message, while D fills Rca and stops there.
 */
#include "calc/calculations.h"

#include <cmath>
#include <functional>

#include "calc/calc_variant.h"
#include "console/run_time_error.h"

namespace heatsink {
namespace {

using Expression = std::function<double(const CalcState&)>;

// Step 1 stores the expression, worked out in double precision; steps 2 to 4
// cut it. A division by Pd = 0 or an overflow stops its own step only.
void Calculate(Session& session, float& result, const Expression& expression) {
  Steps steps(session.console, session.errors, "calculation");
  steps.Run([&] { result = ToSingle(expression(session.calc)); });
  TruncateToHundredths(steps, result);
}

void NegativeSinkMessage(Session& session) {
  NegativeResultMessage(session.console, VariantOf(Method::A), session.calc);
}

}  // namespace

void TruncateToHundredths(Steps& steps, float& value) {
  steps.Run([&] { value = ToSingle(static_cast<double>(value) * 100); });
  // floor goes down, not towards zero: 2.347 becomes 234.7, 234 and 2.34, but -1.234 becomes
  // -123.4, -124 and -1.24.
  steps.Run([&] { value = ToSingle(std::floor(static_cast<double>(value))); });
  steps.Run([&] { value = ToSingle(static_cast<double>(value) / 100); });
}

void CalculateA(Session& session) {
  Calculate(session, session.calc.Rsa, [](const CalcState& c) {
    // The casts make the difference and the sum run in double; rounding to single precision waits
    // until the result is stored.
    return Divide(static_cast<double>(c.Tj) - c.Ta, c.Pd) - (static_cast<double>(c.Rjc) + c.Rcs);
  });
  NegativeSinkMessage(session);
}

void CalculateB(Session& session) {
  Calculate(session, session.calc.Rsa, [](const CalcState& c) {
    return Divide(static_cast<double>(c.Tc) - c.Ta, c.Pd) - c.Rcs;
  });
  NegativeSinkMessage(session);
}

void CalculateC(Session& session) {
  Calculate(session, session.calc.Rsa,
            [](const CalcState& c) { return Divide(static_cast<double>(c.Ts) - c.Ta, c.Pd); });
  NegativeSinkMessage(session);
}

void CalculateD(Session& session) {
  Calculate(session, session.calc.Rca, [](const CalcState& c) {
    return Divide(static_cast<double>(c.Tj) - c.Ta, c.Pd) - c.Rjc;
  });
}

}  // namespace heatsink
