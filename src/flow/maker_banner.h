// The two-row banner of the light-grey screens, which both programs show:
// the maker's name and slogan over a row of upper half blocks.
#pragma once

#include "console/console.h"

namespace heatsink {

// Prints the banner from the cursor; returns to its caller.
void MakerBanner(Console& console);

}  // namespace heatsink
