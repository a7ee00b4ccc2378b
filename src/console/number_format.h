// How single-precision values look: on the screen (sign position, at most 7
// significant digits rounded half up, no 0 before the point, E notation
// outside the fixed range) and in saved files (the same without a blank sign).
#pragma once

#include <string>

namespace heatsink {

// The display form: the sign position ("-" or a blank) and the digits.
std::string FormatNumber(float value);
// The saved-file form: the display form without a blank sign position.
std::string FormatNumberForFile(float value);

}  // namespace heatsink
