// heatsink: finds how good a heat sink must be for a semiconductor device.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "posix/hand_over.h"
#include "posix/posix_terminal.h"
#include "posix/start_signals.h"
#include "shell/command_line.h"
#include "shell/program.h"

extern char** environ;

namespace {

void GiveBack(heatsink::PosixTerminal& terminal, heatsink::CursorPlace place) {
  if (!terminal.Restore(place))
    std::fprintf(stderr, "heatsink: cannot restore the terminal settings: %s\n",
                 std::strerror(errno));
}

// Runs the system until it ends. A hand-over whose program cannot start
// comes back to the main menu: the session is never lost while there is a
// terminal.
int RunSession(heatsink::PosixTerminal& terminal, heatsink::Session& session, char** argv) {
  heatsink::Next first = heatsink::Go(heatsink::ScreenId::MakerScreen);
  for (;;) {
    heatsink::Ending ending;
    try {
      ending = heatsink::RunProgram(session, first);
    } catch (const heatsink::TerminalEnded& ended) {
      GiveBack(terminal, heatsink::CursorPlace::kBelowScreen);
      if (ended.signal != 0) heatsink::EndBySignal(ended.signal);
      return ended.exit_status;
    }
    session.console.Present();
    const bool exiting = ending.kind == heatsink::Ending::Kind::Exit;
    // `selector` goes on where the main menu's line end left the cursor.
    GiveBack(terminal,
             exiting ? heatsink::CursorPlace::kBelowScreen : heatsink::CursorPlace::kAtCursor);
    // A signal that came while the last screen was written still ends it.
    if (const int signo = terminal.EndingSignal(); signo != 0) heatsink::EndBySignal(signo);
    if (exiting) return ending.exit_status;
    heatsink::RestoreStartSignals();
    heatsink::StartInPlace(session.selector_path, argv, environ);
    heatsink::UseRunningSignals();
    if (const heatsink::Failure failed = terminal.TakeBack()) {
      std::fprintf(stderr, "heatsink: cannot start %s, nor take the terminal back: %s\n",
                   session.selector_path.c_str(), failed->c_str());
      return 1;
    }
    first = heatsink::Go(heatsink::ScreenId::MainMenu, heatsink::kSelectorDidNotStart);
  }
}

}  // namespace

int main(int argc, char** argv) {
  heatsink::RecordStartSignals();
  // A closed pipe makes the write fail (exit status 1) instead of killing
  // the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (auto answered = heatsink::AnswerCommandLine(argc, argv, stdout)) return *answered;
  heatsink::UseRunningSignals();
  heatsink::PosixTerminal::Opened opened = heatsink::PosixTerminal::Open();
  if (!opened.terminal) {
    std::fprintf(stderr, "heatsink: %s\n", opened.error.c_str());
    return 2;
  }
  std::unique_ptr<heatsink::PosixTerminal> terminal = std::move(opened.terminal);
  heatsink::Console console(*terminal);
  heatsink::Session session(console);
  return RunSession(*terminal, session, argv);
}
