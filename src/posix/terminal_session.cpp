/*
 * Loops between running the screens and giving the terminal away. A return from run_screens and a
 * TerminalEnded both pass through GiveBack before the process exits, ends by a signal or starts
 * the sibling program. When StartInPlace comes back, the start has failed: the terminal is taken
 * back and the screens run again, told of the failure.
 */
#include "posix/terminal_session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/hand_over.h"
#include "posix/start_signals.h"

extern char** environ;

namespace heatsink {
namespace {

// A failed restore is only reported, so the exit or hand-over still goes on. The name is printed
// by its length because a string_view need not end in a NUL.
void GiveBack(PosixTerminal& terminal, CursorPlace place, std::string_view name) {
  if (!terminal.Restore(place))
    std::fprintf(stderr, "%.*s: cannot restore the terminal settings: %s\n",
                 static_cast<int>(name.size()), name.data(), std::strerror(errno));
}

}  // namespace

int RunOnTerminal(PosixTerminal& terminal, Console& console, std::string_view program_name,
                  char** argv,
                  const std::function<ScreensEnding(bool failed_hand_over)>& run_screens,
                  const std::function<std::string()>& hand_over_path) {
  bool failed_hand_over = false;
  for (;;) {
    ScreensEnding ending;
    try {
      ending = run_screens(failed_hand_over);
    } catch (const TerminalEnded& ended) {
      GiveBack(terminal, CursorPlace::kBelowScreen, program_name);
      if (ended.signal != 0) EndBySignal(ended.signal);
      return ended.exit_status;
    }
    console.Present();
    // The program started in this one's place goes on where the last
    // screen's line end left the cursor.
    GiveBack(terminal, ending.hand_over ? CursorPlace::kAtCursor : CursorPlace::kBelowScreen,
             program_name);
    // A signal that came while the last screen was written still ends it.
    if (const int signo = terminal.EndingSignal(); signo != 0) EndBySignal(signo);
    if (!ending.hand_over) return ending.exit_status;
    const std::string path = hand_over_path();
    // Ignored signals and the mask survive an exec, so without this the sibling would inherit
    // SIGXFSZ ignored.
    RestoreStartSignals();
    StartInPlace(path, argv, environ);
    UseRunningSignals();
    if (const Failure failed = terminal.TakeBack()) {
      std::fprintf(stderr, "%.*s: cannot start %s, nor take the terminal back: %s\n",
                   static_cast<int>(program_name.size()), program_name.data(), path.c_str(),
                   failed->c_str());
      return 1;
    }
    failed_hand_over = true;
  }
}

}  // namespace heatsink
