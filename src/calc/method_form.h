// The entry forms of methods A to D: the legend, the formula with the values
// echoed into it, the prompts, the result and the change prompt.
#pragma once

#include "console/console.h"

namespace heatsink {

// Clears the screen and draws rows 1 and 2 that every method form shares;
// the cursor is left behind column 80 of row 2, so the next line end goes
// to row 3.
void LegendHeader(Console& console);

}  // namespace heatsink
