// The back-end interface under the console: one side shows the screen model
// on a real terminal, the other turns terminal input into keys. The screens
// never see it; the Console calls it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/key.h"
#include "console/screen.h"

namespace heatsink {

// The text cursor is shown only while a line is typed, in one of two shapes.
enum class CursorShape { Hidden, Underline, HalfBlock };

// Thrown by ReadKey/PollKey when the program has to end at once: a signal
// whose default action ends the process, end of input or a closed terminal.
// The shell's loop lets it pass; main restores the terminal, then ends by
// the signal again (signal not 0) or exits with exit_status.
struct TerminalEnded : std::runtime_error {
  TerminalEnded(int status, std::string why, int by_signal = 0)
      : std::runtime_error(why), exit_status(status), reason(std::move(why)), signal(by_signal) {}
  int exit_status;
  std::string reason;
  int signal;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the user's terminal in line with the model; the console calls it
  // just before it waits for or polls a key. Sends only what changed.
  virtual void Present(const Screen& screen, CursorShape cursor) = 0;
  // Waits for the next key; keys typed ahead come first, in order.
  virtual Key ReadKey() = 0;
  // The next key if one is waiting; never waits (beyond an Escape timeout).
  virtual std::optional<Key> PollKey() = 0;
  // Drops every key typed ahead and not yet read.
  virtual void DiscardTypeAhead() = 0;
  virtual void Bell() = 0;
  // A short pause that keeps the terminal alive (signals and resizes still act).
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace heatsink
