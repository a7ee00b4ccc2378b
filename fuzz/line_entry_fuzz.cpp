// Line entry on a console with the scripted terminal, started anywhere on the
// screen with any prompt, then fed the input as keys: each item is at most
// 255 characters, the cursor stays on the screen, and the break and the end
// of the script are the only ways out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/line_entry.h"
#include "console/run_time_error.h"
#include "fuzz_keys.h"
#include "support/scripted_terminal.h"

namespace {

using namespace heatsink;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "line_entry_fuzz: %s\n", what);
  std::abort();
}

void CheckCursor(const Console& console) {
  const Screen& screen = console.screen();
  Check(screen.Row() >= 1 && screen.Row() <= Screen::kRows, "cursor row off the screen");
  Check(screen.Col() >= 1 && screen.Col() <= Screen::kCols + 1, "cursor column off the screen");
  Check(console.CursorRow() >= 1 && console.CursorRow() <= Screen::kRows,
        "CursorRow off the screen");
}

}  // namespace

// Bytes 0 and 1: where typing starts (row, column, the column past 80 being
// the pending-wrap state); byte 2: the prompt's length, then the prompt; the
// rest: the keys (see fuzz_keys.h).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int row = 1 + data[0] % Screen::kRows;
  const int col = 1 + data[1] % (Screen::kCols + 1);
  const std::size_t prompt_length = std::min<std::size_t>(data[2] % 100, size - 3);
  const std::string prompt(reinterpret_cast<const char*>(data + 3), prompt_length);
  const std::size_t keys_at = 3 + prompt_length;

  ScriptedTerminal terminal;
  for (const Key& key : fuzz::KeysFromBytes(data + keys_at, size - keys_at)) terminal.Push(key);
  Console console(terminal);
  console.SetColor(data[0] % 32, data[1] % 16);
  if (col > Screen::kCols) {
    console.PlaceCursor(row, col);
  } else {
    console.MoveCursor(row, col);
  }

  for (;;) {
    try {
      const std::string item = LineEntry(console, prompt);
      Check(item.size() <= LineEditor::kMaxLength, "item longer than a line");
    } catch (const RunTimeError& e) {
      Check(e.number() == error::kBreak, "a run-time error other than the break");
    } catch (const TerminalEnded& ended) {
      Check(ended.exit_status == ScriptedTerminal::kScriptEnded, "ended other than by the script");
      CheckCursor(console);
      break;
    }
    CheckCursor(console);
  }
  return 0;
}
