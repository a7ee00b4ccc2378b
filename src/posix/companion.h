// Where the sibling program is: heatsink and selector start each other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace heatsink {

// The directory of the running program's own file (/proc/self/exe), with a
// trailing slash; empty when the system does not say.
std::string OwnDirectory();

// `selector` for option 2: ./selector when there is one (a user's own keeps
// working), else the one beside this program, else the one installed with
// it (../lib/heatsink/ from this program's directory, or library_dir); else
// ./selector again, so that the notice names it.
std::string FindSelector(std::string_view library_dir);

// Checks that `selector` at path can be started; raises the run-time error
// that tells why not (53, 75 or 64).
void CheckSelector(const std::string& path);

// What option 2 asks: the selector at path (read at each ask), checked.
std::function<std::string()> CheckedSelectorAt(const std::string& path);

// `heatsink` for selector's way back: the one beside selector, else the first
// on the PATH; empty when there is none.
std::string FindCalculator();

}  // namespace heatsink
