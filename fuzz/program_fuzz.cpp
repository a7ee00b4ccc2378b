// The whole program from the start of the system on the scripted terminal,
// fed the input as keys (see fuzz_keys.h), in a directory of its own where
// saves put their files: it ends by a key or when the keys run out, never by
// a crash, an escaping exception or a hang, and its screen stays whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "calc/saved_calc_file.h"
#include "console/console.h"
#include "flow/session.h"
#include "fuzz_keys.h"
#include "posix/companion.h"
#include "posix/posix_file_store.h"
#include "shell/program.h"
#include "support/scripted_terminal.h"

namespace {

heatsink::PosixFileStore files;

using namespace heatsink;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "program_fuzz: %s\n", what);
  std::abort();
}

std::filesystem::path& WorkDir() {
  static std::filesystem::path dir;
  return dir;
}

// Where the fuzzer was started: its corpus and artifact paths are relative to it.
std::filesystem::path& HomeDir() {
  static std::filesystem::path dir;
  return dir;
}

void RemoveWorkDir() {
  std::error_code ignored;
  std::filesystem::current_path(HomeDir(), ignored);
  std::filesystem::remove_all(WorkDir(), ignored);
}

// Every file a save left reads back as a record, and no temporary file of a
// save is left behind.
void CheckSavedFiles() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(WorkDir(), ignored)) {
    const std::string name = entry.path().filename().string();
    const auto ends_with = [&name](std::string_view end) {
      return name.size() >= end.size() &&
             name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // Typed names all end in ".USR", so this can only be a save's own file.
    Check(name.rfind(".heatsink-", 0) != 0 || !ends_with(".tmp"), "a save left its temporary file");
    if (!ends_with(".USR")) continue;
    Check(LoadSavedCalc(files, entry.path().string()).ok(), "a saved file does not read back");
  }
}

// Files a run saved; each run starts in an empty directory.
void EmptyWorkDir() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(WorkDir(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/heatsink-program-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  WorkDir() = pattern;
  HomeDir() = std::filesystem::current_path();
  std::atexit(RemoveWorkDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedTerminal terminal;
  for (Key key : fuzz::KeysFromBytes(data, size)) {
    // Saved-file names are typed: no '/', so that no name leads out of the
    // work directory.
    if (key == Key::Char('/')) key = Key::Char('\\');
    terminal.Push(key);
  }
  std::filesystem::current_path(WorkDir());
  Console console(terminal);
  Session session(console, files);
  session.find_selector = CheckedSelectorAt(session.selector_path);
  session.selector_path = (WorkDir() / "selector").string();

  try {
    const Ending ending = RunProgram(session);
    Check(ending.kind == Ending::Kind::Exit || ending.kind == Ending::Kind::HandOver,
          "an unknown ending");
  } catch (const TerminalEnded& ended) {
    Check(ended.exit_status == ScriptedTerminal::kScriptEnded, "ended other than by the script");
  }
  const Screen& screen = console.screen();
  Check(screen.Row() >= 1 && screen.Row() <= Screen::kRows, "cursor row off the screen");
  Check(screen.Col() >= 1 && screen.Col() <= Screen::kCols + 1, "cursor column off the screen");
  CheckSavedFiles();
  EmptyWorkDir();
  std::filesystem::current_path(HomeDir());
  return 0;
}
