// heatsink: finds how good a heat sink must be for a semiconductor device.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "posix/companion.h"
#include "posix/hand_over.h"
#include "posix/posix_file_store.h"
#include "posix/posix_terminal.h"
#include "posix/start_signals.h"
#include "posix/terminal_session.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace {

// A hand-over whose program cannot start comes back to the main menu, with
// its notice: the session is never lost while there is a terminal.
heatsink::ScreensEnding RunScreens(heatsink::Session& session, bool failed_hand_over) {
  const heatsink::Next first =
      failed_hand_over ? heatsink::Go(heatsink::ScreenId::MainMenu, heatsink::kSelectorDidNotStart)
                       : heatsink::Go(heatsink::ScreenId::MakerScreen);
  const heatsink::Ending ending = heatsink::RunProgram(session, first);
  return {ending.kind == heatsink::Ending::Kind::HandOver, ending.exit_status};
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
  heatsink::PosixFileStore files;
  heatsink::Session session(console, files);
  session.find_selector = [] {
    std::string found = heatsink::FindSelector(HEATSINK_LIBRARY_DIR);
    heatsink::CheckSelector(found);
    return found;
  };
  return heatsink::RunOnTerminal(
      *terminal, console, "heatsink", argv,
      [&session](bool failed) { return RunScreens(session, failed); },
      [&session] { return session.selector_path; });
}
