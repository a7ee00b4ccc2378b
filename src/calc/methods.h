// The method numbers the calculation screens are given: 1 to 3 are methods
// A to C, which share one form of file, result menu and clear; 4 is method D.
#pragma once

namespace heatsink {

inline bool IsMethod(int method) { return method >= 1 && method <= 4; }
inline bool IsMethodD(int method) { return method == 4; }

}  // namespace heatsink
