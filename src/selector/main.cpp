// selector: sizes generic plate-fin heat sinks, the companion of heatsink.
// With arguments it answers its command line (--rate, --select, --help,
// --version); without, it runs its full screen on the terminal.
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "posix/companion.h"
#include "posix/posix_file_store.h"
#include "posix/posix_terminal.h"
#include "posix/start_signals.h"
#include "posix/terminal_session.h"
#include "selector/selector_program.h"
#include "selector/selector_run.h"

namespace {

// After a way back to the calculator that could not start, the form says
// why on its notice row.
heatsink::ScreensEnding RunScreens(heatsink::selector::SelectorSession& session,
                                   bool failed_hand_over) {
  using heatsink::selector::SelectorScreen;
  heatsink::selector::SelectorNext first = heatsink::selector::GoTo(SelectorScreen::kTitle);
  if (failed_hand_over) {
    first = heatsink::selector::GoTo(session.requirement ? SelectorScreen::kList
                                                         : SelectorScreen::kForm);
    first.text = "heatsink could not be started";
  }
  const heatsink::selector::SelectorEnding ending = RunSelectorScreens(session, first);
  return {ending.kind == heatsink::selector::SelectorEnding::Kind::kBackToCalculator,
          ending.exit_status};
}

int RunFullScreen(char** argv) {
  heatsink::UseRunningSignals();
  heatsink::PosixTerminal::Opened opened = heatsink::PosixTerminal::Open();
  if (!opened.terminal) {
    std::fprintf(stderr, "selector: %s; --help lists the commands for scripts\n",
                 opened.error.c_str());
    return 2;
  }
  heatsink::Console console(*opened.terminal);
  heatsink::PosixFileStore files;
  heatsink::selector::SelectorSession session(console, files);
  return heatsink::RunOnTerminal(
      *opened.terminal, console, "selector", argv,
      [&session](bool failed) { return RunScreens(session, failed); },
      [] {
        const std::string found = heatsink::FindCalculator();
        return found.empty() ? std::string("heatsink") : found;
      });
}

}  // namespace

int main(int argc, char** argv) {
  heatsink::RecordStartSignals();
  // A closed pipe makes a write fail (exit status 1) instead of killing
  // the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc <= 1) return RunFullScreen(argv);
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  heatsink::PosixFileStore files;
  return heatsink::selector::RunSelector(args, stdout, stderr, files);
}
