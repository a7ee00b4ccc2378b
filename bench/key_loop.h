// The key stream of the long run: from the start to the method menu, then a
// loop that ends at the method menu again, so it can be repeated forever.
#pragma once

namespace heatsink::bench {

inline constexpr const char* kLoopStart = "  1n ";
// Methods A (two passes) to D through their result menus, the interface
// dialog by a table and by the other case styles screen, the summary and
// the main menu.
inline constexpr const char* kLoop =
    "1n125\r25\r10\r1.5\r.5\ry\r\r\r\r\rnx"
    "2n9\r2\r3\r1\rnx"
    "3n9\r2\r3\rnx"
    "4n9\r2\r3\r1\rnx"
    "54c2y"
    "571by"
    "574576"
    " x1n ";

}  // namespace heatsink::bench
