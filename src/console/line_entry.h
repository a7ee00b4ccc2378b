// Typed lines: the prompt, "? ", the line editor on the screen, and the item
// the line gives ("Redo from start" until the line has nothing after it).
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace heatsink {

// Ctrl+C while typing raises the break (a RunTimeError of error::kBreak).
std::string LineEntry(Console& console, std::string_view prompt);

}  // namespace heatsink
