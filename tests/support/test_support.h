// Shared helpers for the tests: a headless run of the real program against
// the scripted terminal, key scripts, and expected screen dumps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "flow/session.h"
#include "posix/companion.h"
#include "posix/posix_file_store.h"
#include "shell/program.h"
#include "support/scripted_terminal.h"

namespace heatsink::test {

// Keys written as text: plain characters, "\r" for Enter, and names in
// braces: {Esc} {Left} {Right} {Up} {Down} {Home} {End} {Ins} {Del} {PgUp}
// {PgDn} {CtrlLeft} {CtrlRight} {CtrlEnd} {F1}..{F12} {AltX} {Unknown} {Ctrl+C}.
// An unknown name or an unterminated brace fails the test that wrote it.
std::vector<Key> ParseKeys(std::string_view script);

struct Harness {
  ScriptedTerminal terminal;
  Console console{terminal};
  PosixFileStore files;
  Session session{console, files};

  // Option 2 checks session.selector_path, as the terminal edition checks
  // the selector it found.
  Harness() { session.find_selector = CheckedSelectorAt(session.selector_path); }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void Type(std::string_view script);
  // Runs the program from first with the keys typed so far; returns the
  // ending, or nothing when the keys ran out first.
  std::optional<Ending> Run(Next first, std::string_view script = {});

  const Screen& screen() const { return console.screen(); }
  // Row text in UTF-8, trailing blanks removed.
  std::string Row(int row) const;
  std::string Text() const { return console.screen().DumpText(); }
  std::string Attrs() const { return console.screen().DumpAttrs(); }
  // Text and attributes, the fixtures' format.
  std::string Dump() const { return console.screen().Dump(); }
  // The text of cells [col, col+len) of a row, UTF-8.
  std::string Cells(int row, int col, int length) const;
};

// Compares a dump with tests/fixtures/<name>; with HEATSINK_UPDATE_FIXTURES=1
// in the environment the fixture is written instead (review it by hand).
void ExpectMatchesFixture(const std::string& actual, const std::string& name);

}  // namespace heatsink::test
