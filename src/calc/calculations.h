// The four calculations of the method forms: each works on CalcState, one
// error-model step at a time, and cuts its result to hundredths.
#pragma once

#include "console/error_state.h"
#include "flow/session.h"

namespace heatsink {

// value x 100, the largest whole number not above, / 100: three steps, each
// stored in single precision. A step that fails leaves value as it was and
// the next step goes on (with ErrorTrap in force).
void TruncateToHundredths(Steps& steps, float& value);

// Rsa = (Tj - Ta) / Pd - (Rjc + Rcs); A to C print the negative-value
// message on rows 17 and 18 when Rsa is below 0.
void CalculateA(Session& session);
// Rsa = (Tc - Ta) / Pd - Rcs
void CalculateB(Session& session);
// Rsa = (Ts - Ta) / Pd
void CalculateC(Session& session);
// Rca = (Tj - Ta) / Pd - Rjc; prints nothing (form D shows its own message).
void CalculateD(Session& session);

}  // namespace heatsink
