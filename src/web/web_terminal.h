// The web edition's back end: shows the screen model on the page and takes
// the bytes the page makes of keyboard, paste and on-screen keyboard input.
// The page (page.js) draws the cells; the wait for a key is ASYNCIFY's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "console/terminal.h"
#include "terminal/key_decoder.h"

namespace heatsink {

class WebTerminal final : public Terminal {
 public:
  // Each cell as the page reads it: the code page 437 code, then the colours
  // packed as foreground | background << 4 | blink << 7.
  using Cells = std::array<std::uint8_t, 2 * Screen::kRows * Screen::kCols>;

  void Present(const Screen& screen, CursorShape cursor) override;
  Key ReadKey() override;
  std::optional<Key> PollKey() override;
  void DiscardTypeAhead() override;
  void Bell() override;
  void Pause(int milliseconds) override;

  // Tells the page that the program has ended with this status: the final
  // screen stays and the page offers to start again.
  void Ended(int exit_status);

 private:
  // Moves the input the page holds into the decoder; waits for some first
  // when wait is set.
  void TakeInput(bool wait);

  KeyDecoder decoder_;
  Cells cells_{};
};

}  // namespace heatsink
