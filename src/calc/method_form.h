// The entry forms of methods A to D: the legend, the formula with the values
// echoed into it, the prompts, the result and the change prompt.
#pragma once

#include "calc/calc_variant.h"
#include "console/console.h"
#include "flow/method.h"

namespace heatsink {

// Clears the screen and draws rows 1 and 2 that every method form shares;
// the cursor is left behind column 80 of row 2, so the next line end goes
// to row 3.
void LegendHeader(Console& console);

// Whether the method's form asks the user for the field (A: Tj Ta Pd RΘjc
// RΘcs; B: Tc Ta Pd RΘcs; C: Ts Ta Pd; D: Tj Ta Pd RΘjc), from the form's
// own list of prompts.
bool FormAsksFor(Method method, CalcField field);

}  // namespace heatsink
