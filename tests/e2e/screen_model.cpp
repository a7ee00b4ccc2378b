// Prints the program's own screen model after a key road, from a headless
// run against the scripted terminal, for the end-to-end tests to hold a real
// terminal's cells against. Keys: one argument, "\r" written as backslash r.
// Output: 25 lines of 80 cells, each 4 hex digits: the code page 437 code,
// then fg | bg << 4 | blink << 7.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "flow/session.h"
#include "shell/program.h"
#include "terminal/scripted_terminal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_model KEYS\n");
    return 2;
  }
  std::string keys;
  for (const char* p = argv[1]; *p != '\0'; ++p) {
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
  heatsink::Session session(console);
  try {
    heatsink::RunProgram(session);
  } catch (const heatsink::TerminalEnded&) {
    // The keys ran out: the screen shows where they led.
  }
  const heatsink::Screen& screen = console.screen();
  for (int row = 1; row <= heatsink::Screen::kRows; ++row) {
    for (int col = 1; col <= heatsink::Screen::kCols; ++col) {
      const heatsink::Cell& cell = screen.At(row, col);
      std::printf("%02x%02x", cell.ch,
                  cell.attr.fg | cell.attr.bg << 4 | (cell.attr.blink ? 0x80 : 0));
    }
    std::printf("\n");
  }
  return 0;
}
