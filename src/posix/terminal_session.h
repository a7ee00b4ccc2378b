// One program's run on the POSIX terminal, shared by heatsink and selector:
// its screens until they end, the terminal given back on every way out, and
// the hand-over to the sibling program, which comes back to the screens when
// that program cannot start.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "posix/posix_terminal.h"

namespace heatsink {

struct ScreensEnding {
  bool hand_over = false;  // else the program exits with exit_status
  int exit_status = 0;
};

// run_screens runs the program's screens (failed_hand_over: the last
// hand-over did not start, and the screens say so) and returns how they
// ended; a TerminalEnded from it ends the program. hand_over_path names the
// program to start in this one's place, with argv and the environment.
// Returns the exit status; a signal ends the process by itself.
int RunOnTerminal(PosixTerminal& terminal, Console& console, std::string_view program_name,
                  char** argv,
                  const std::function<ScreensEnding(bool failed_hand_over)>& run_screens,
                  const std::function<std::string()>& hand_over_path);

}  // namespace heatsink
