// Reads the terminal's capabilities from the system's terminfo database
// (libtinfo). A missing database or an unknown TERM gives the safe defaults.
#pragma once

#include "terminal/terminal_caps.h"

namespace heatsink {

// The capabilities of the terminal named `term` (null: none named). `in_tmux`
// and `in_screen` say whether the program runs inside tmux (TMUX set) or GNU
// screen (STY set).
TerminalCaps ReadTerminalCaps(const char* term, bool in_tmux, bool in_screen);
// The same for this process's environment: TERM, TMUX and STY.
TerminalCaps ReadTerminalCapsFromEnvironment();

}  // namespace heatsink
