// Reads the terminal's capabilities from the system's terminfo database
// (libtinfo). A missing database or an unknown TERM gives the safe defaults.
#pragma once

#include "terminal/terminal_caps.h"

namespace heatsink {

// The capabilities of the terminal named `term` (null: none named). `in_tmux`
// and `in_screen` say whether the program runs inside tmux (TMUX set) or GNU
// screen (STY set); `colorterm` is COLORTERM ("truecolor" or "24bit": the
// terminal takes direct colour).
TerminalCaps ReadTerminalCaps(const char* term, bool in_tmux, bool in_screen,
                              const char* colorterm = nullptr);
// The same for this process's environment: TERM, TMUX, STY and COLORTERM.
TerminalCaps ReadTerminalCapsFromEnvironment();

}  // namespace heatsink
