#include "web/web_terminal.h"

#include <emscripten.h>

#include <string_view>

// The page's side of the back end, in page.js (Module.heatsinkPage).
// clang-format off
EM_JS(void, heatsink_page_present, (const std::uint8_t* cells, int row, int col, int cursor), {
  Module.heatsinkPage.present(cells, row, col, cursor);
});
EM_JS(void, heatsink_page_wait_for_input, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.heatsinkPage.waitForInput(wakeUp); });
});
EM_JS(int, heatsink_page_take_input, (char* buffer, int capacity), {
  return Module.heatsinkPage.takeInput(buffer, capacity);
});
EM_JS(void, heatsink_page_discard_input, (), { Module.heatsinkPage.discardInput(); });
EM_JS(void, heatsink_page_bell, (), { Module.heatsinkPage.bell(); });
EM_JS(void, heatsink_page_ended, (int status), { Module.heatsinkPage.ended(status); });
// clang-format on

namespace heatsink {
namespace {

// Cursor shapes as the page knows them.
int ShapeNumber(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hidden: return 0;
    case CursorShape::Underline: return 1;
    case CursorShape::HalfBlock: return 2;
  }
  return 0;
}

}  // namespace

void WebTerminal::Present(const Screen& screen, CursorShape cursor) {
  std::size_t i = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& cell = screen.At(row, col);
      cells_[i++] = cell.ch;
      cells_[i++] = static_cast<std::uint8_t>((cell.attr.fg & 15) | (cell.attr.bg & 7) << 4 |
                                              (cell.attr.blink ? 0x80 : 0));
    }
  }
  // In the pending-wrap state the cursor shows on column 80.
  const int col = screen.Col() > Screen::kCols ? Screen::kCols : screen.Col();
  heatsink_page_present(cells_.data(), screen.Row(), col, ShapeNumber(cursor));
}

void WebTerminal::TakeInput(bool wait) {
  if (wait) heatsink_page_wait_for_input();
  char buffer[4096];
  for (;;) {
    const int n = heatsink_page_take_input(buffer, sizeof buffer);
    if (n <= 0) break;
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    // The page hands over whole keys (or a whole paste): nothing more of a
    // sequence can follow, so a lone Escape is a key at once.
    decoder_.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  }
}

Key WebTerminal::ReadKey() {
  for (;;) {
    if (auto key = decoder_.Next()) return *key;
    TakeInput(true);
  }
}

std::optional<Key> WebTerminal::PollKey() {
  if (auto key = decoder_.Next()) return key;
  TakeInput(false);
  return decoder_.Next();
}

void WebTerminal::DiscardTypeAhead() {
  heatsink_page_discard_input();
  decoder_.Clear();
}

void WebTerminal::Bell() { heatsink_page_bell(); }

void WebTerminal::Pause(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

void WebTerminal::Ended(int exit_status) { heatsink_page_ended(exit_status); }

}  // namespace heatsink
