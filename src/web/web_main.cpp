// heatsink in a browser: the same screen loop as the terminal edition, on the
// web back end. The page has mounted the browser's file store at the
// working directory before this runs.
#include <emscripten.h>
#include <malloc.h>

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "shell/program.h"
#include "web/web_terminal.h"

namespace heatsink {
// The outlines of the glyphs, from a font (glyph_outlines.txt, made part of
// the program by the build).
extern const char kGlyphOutlines[];
extern const std::size_t kGlyphOutlinesSize;
}  // namespace heatsink

namespace {

constexpr std::size_t kGlyphTableSize = [] {
  std::size_t size = 1;  // the closing NUL
  for (std::string_view glyph : heatsink::kCp437Utf8) size += glyph.size() + 1;
  return size;
}();

constexpr auto kGlyphTable = [] {
  std::array<char, kGlyphTableSize> table{};
  std::size_t at = 0;
  for (std::string_view glyph : heatsink::kCp437Utf8) {
    for (char byte : glyph) table[at++] = byte;
    table[at++] = '\n';
  }
  return table;
}();

// The console of the run, for the page's test view of the model.
const heatsink::Console* g_console = nullptr;
std::string g_dump;

}  // namespace

extern "C" {

// The UTF-8 glyphs of all 256 code page 437 codes, each ended by a line
// feed, so the page draws text from the very table the terminal edition
// writes (taken in one call at start-up).
EMSCRIPTEN_KEEPALIVE const char* heatsink_glyph_table() { return kGlyphTable.data(); }

// The outlines the page fills for the glyphs it does not draw as lines and
// blocks (the format is glyph_outlines.txt's), and their length: the page
// decodes them in one call instead of looking for their end byte by byte.
EMSCRIPTEN_KEEPALIVE const char* heatsink_glyph_outlines() { return heatsink::kGlyphOutlines; }
EMSCRIPTEN_KEEPALIVE std::size_t heatsink_glyph_outlines_size() {
  return heatsink::kGlyphOutlinesSize;
}

// The screen model's own dump (text, a blank line, attributes), so tests can
// hold the page's cells against the model they were drawn from.
EMSCRIPTEN_KEEPALIVE const char* heatsink_model_dump() {
  g_dump.clear();
  if (g_console != nullptr)
    g_dump = g_console->screen().DumpText() + "\n" + g_console->screen().DumpAttrs();
  return g_dump.c_str();
}

// Bytes of the heap in use, so a long run can show that nothing accumulates.
EMSCRIPTEN_KEEPALIVE int heatsink_heap_in_use() { return static_cast<int>(mallinfo().uordblks); }

}  // extern "C"

int main() {
  heatsink::WebTerminal terminal;
  heatsink::Console console(terminal);
  g_console = &console;
  heatsink::Session session(console);
  heatsink::Ending ending;
  try {
    ending = heatsink::RunProgram(session);
  } catch (const heatsink::TerminalEnded& ended) {
    terminal.Ended(ended.exit_status);
    return ended.exit_status;
  }
  console.Present();
  // A browser cannot start `selector`, and the main menu only hands over
  // when it finds one; should it ever, the run ends here like an exit.
  terminal.Ended(ending.exit_status);
  return ending.exit_status;
}
