// Prints the program's own screen model after a key road, from a headless
// run against the scripted terminal, for the end-to-end and web tests to
// hold a real terminal's or the page's cells against. Keys: one argument,
// "\r" written as backslash r.
//   --selector  runs selector's screens instead of heatsink's
//   --dump      prints the screen dump (text, a blank line, attributes), as
//               the web edition's page gives it
// Output otherwise: 25 lines of 80 cells, each 4 hex digits: the code page
// 437 code, then fg | bg << 4 | blink << 7.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.h"
#include "flow/session.h"
#include "posix/companion.h"
#include "posix/posix_file_store.h"
#include "selector/selector_program.h"
#include "shell/program.h"
#include "support/scripted_terminal.h"

namespace {

void PrintCells(const heatsink::Screen& screen) {
  for (int row = 1; row <= heatsink::Screen::kRows; ++row) {
    for (int col = 1; col <= heatsink::Screen::kCols; ++col) {
      const heatsink::Cell& cell = screen.At(row, col);
      std::printf("%02x%02x", cell.ch,
                  cell.attr.fg | cell.attr.bg << 4 | (cell.attr.blink ? 0x80 : 0));
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool selector = false;
  bool dump = false;
  const char* typed = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--selector") {
      selector = true;
    } else if (arg == "--dump") {
      dump = true;
    } else if (typed == nullptr) {
      typed = argv[i];
    } else {
      typed = nullptr;
      break;
    }
  }
  if (typed == nullptr) {
    std::fprintf(stderr, "usage: screen_model [--selector] [--dump] KEYS\n");
    return 2;
  }
  std::string keys;
  for (const char* p = typed; *p != '\0'; ++p) {
    if (p[0] == '\\' && p[1] == 'r') {
      keys += '\r';
      ++p;
    } else {
      keys += *p;
    }
  }
  heatsink::ScriptedTerminal terminal;
  terminal.Type(keys);
  heatsink::Console console(terminal);
  try {
    if (selector) {
      heatsink::PosixFileStore files;
      heatsink::selector::SelectorSession session(console, files);
      heatsink::selector::RunSelectorScreens(session);
    } else {
      heatsink::PosixFileStore files;
      heatsink::Session session(console, files);
      session.find_selector = heatsink::CheckedSelectorAt(session.selector_path);
      heatsink::RunProgram(session);
    }
  } catch (const heatsink::TerminalEnded&) {
    // The keys ran out: the screen shows where they led.
  }
  const heatsink::Screen& screen = console.screen();
  if (dump) {
    std::fputs((screen.DumpText() + "\n" + screen.DumpAttrs()).c_str(), stdout);
  } else {
    PrintCells(screen);
  }
  return 0;
}
