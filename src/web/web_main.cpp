// heatsink in a browser: the same screen loops as the terminal edition, on
// the web back end, selector's included, with the saved files in the
// browser's store (web_file_store.h).
#include <emscripten.h>
#include <malloc.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "selector/selector_program.h"
#include "shell/program.h"
#include "terminal/pc_palette.h"
#include "web/web_file_store.h"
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

// Makes a console the one the test view shows, while it lives.
struct ShownConsole {
  explicit ShownConsole(const heatsink::Console& console) { g_console = &console; }
  ~ShownConsole() { g_console = nullptr; }
  ShownConsole(const ShownConsole&) = delete;
  ShownConsole& operator=(const ShownConsole&) = delete;
};

// heatsink's screens, then selector's in their place after option 2, and
// heatsink's again from the start after selector's key back, each on a
// console of its own as a program started afresh has; the exit status of
// the one that ends.
int RunScreens(heatsink::WebTerminal& terminal, heatsink::FileStore& files) {
  for (;;) {
    {
      heatsink::Console console(terminal);
      const ShownConsole shown(console);
      heatsink::Session session(console, files);
      const heatsink::Ending ending = heatsink::RunProgram(session);
      console.Present();
      if (ending.kind != heatsink::Ending::Kind::HandOver) return ending.exit_status;
    }
    heatsink::Console console(terminal);
    const ShownConsole shown(console);
    heatsink::selector::SelectorSession session(console, files);
    const heatsink::selector::SelectorEnding ending = RunSelectorScreens(session);
    console.Present();
    if (ending.kind != heatsink::selector::SelectorEnding::Kind::kBackToCalculator)
      return ending.exit_status;
  }
}

}  // namespace

extern "C" {

// The UTF-8 glyphs of all 256 code page 437 codes, each ended by a line
// feed, so the page draws text from the very table the terminal edition
// writes (taken in one call at start-up).
EMSCRIPTEN_KEEPALIVE const char* heatsink_glyph_table() { return kGlyphTable.data(); }

// The PC's sixteen colours, three bytes (red, green, blue) each, so that the
// page paints the very colours the terminal edition sends.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* heatsink_palette() {
  static constexpr auto kBytes = [] {
    std::array<std::uint8_t, 3 * heatsink::kPcPalette.size()> bytes{};
    std::size_t at = 0;
    for (const heatsink::Rgb& rgb : heatsink::kPcPalette)
      for (const std::uint8_t part : {rgb.r, rgb.g, rgb.b}) bytes[at++] = part;
    return bytes;
  }();
  return kBytes.data();
}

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
  if (g_console != nullptr) g_dump = g_console->screen().Dump();
  return g_dump.c_str();
}

// Bytes of the heap in use, so a long run can show that nothing accumulates.
EMSCRIPTEN_KEEPALIVE int heatsink_heap_in_use() { return static_cast<int>(mallinfo().uordblks); }

// A trap, as a fault in the program would give: the web tests call it to see
// that the page reports it. Nothing of the program or the page calls it.
EMSCRIPTEN_KEEPALIVE void heatsink_test_trap() { __builtin_trap(); }

}  // extern "C"

int main() {
  heatsink::WebTerminal terminal;
  heatsink::WebFileStore files;
  int exit_status = 0;
  try {
    exit_status = RunScreens(terminal, files);
  } catch (const heatsink::TerminalEnded& ended) {
    exit_status = ended.exit_status;
  }
  terminal.Ended(exit_status);
  return exit_status;
}
