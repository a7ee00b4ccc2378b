// heatsink: finds how good a heat sink must be for a semiconductor device.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "posix/posix_terminal.h"
#include "shell/command_line.h"
#include "shell/program.h"

extern char** environ;

namespace {

// Starts `selector` in this program's place, with this program's arguments
// and environment. Returns only when it could not be started.
int HandOver(const std::string& path, int argc, char** argv) {
  std::vector<char*> args;
  args.push_back(const_cast<char*>(path.c_str()));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execve(path.c_str(), args.data(), environ);
  std::fprintf(stderr, "heatsink: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  return 127;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = heatsink::AnswerCommandLine(argc, argv, stdout)) return *answered;
  std::string error;
  std::unique_ptr<heatsink::PosixTerminal> terminal = heatsink::PosixTerminal::Open(&error);
  if (!terminal) {
    std::fprintf(stderr, "heatsink: %s\n", error.c_str());
    return 2;
  }
  heatsink::Console console(*terminal);
  heatsink::Session session(console);
  heatsink::Ending ending;
  try {
    ending = heatsink::RunProgram(session);
  } catch (const heatsink::TerminalEnded& ended) {
    terminal->Restore();
    return ended.exit_status;
  }
  console.Present();
  terminal->Restore();
  if (ending.kind == heatsink::Ending::Kind::HandOver) return HandOver(session.selector_path, argc, argv);
  return ending.exit_status;
}
