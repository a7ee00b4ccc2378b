// The real back end: a POSIX terminal in raw mode. Shows the screen model at
// the top-left of the window, reads keys through the KeyDecoder, and turns
// signals, resizes and a closed terminal into orderly ends.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/frame_painter.h"
#include "terminal/key_decoder.h"
#include "console/terminal.h"

namespace heatsink {

class PosixTerminal final : public Terminal {
 public:
  // Takes over standard input and output. Null, with the reason in *error,
  // when they are not a terminal.
  static std::unique_ptr<PosixTerminal> Open(std::string* error);
  // The same on other descriptors (a pseudo-terminal in the tests). Only one
  // PosixTerminal may be open at a time: the signal handlers are global.
  static std::unique_ptr<PosixTerminal> OpenOn(int in_fd, int out_fd, std::string* error);

  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() override;

  void Present(const Screen& screen, CursorShape cursor) override;
  Key ReadKey() override;
  std::optional<Key> PollKey() override;
  void DiscardTypeAhead() override;
  void Bell() override;
  void Pause(int milliseconds) override;

  // Gives the terminal back as it was found: modes, attributes, the cursor
  // shown in its default shape on a fresh line below the 80x25 area, the
  // signal handlers. Safe to call more than once.
  void Restore();

 private:
  PosixTerminal(int in_fd, int out_fd, const termios& saved, int wake_read, CursorDialect dialect);

  // Throws TerminalEnded for a signal or a terminal that cannot be written;
  // repaints after a resize.
  void ActOnEvents();
  // Waits up to timeout_ms (-1: no limit) for input, a signal or a resize,
  // and feeds what arrives, and the time that passed, to the decoder.
  void WaitForInput(int timeout_ms);
  void ReadInput();
  void CheckSize();
  void Repaint();
  void Write(std::string_view bytes);

  int in_fd_;
  int out_fd_;
  termios saved_;
  int wake_read_;
  CursorDialect dialect_;
  FramePainter painter_;
  KeyDecoder decoder_;
  std::optional<Screen> frame_;  // the last frame presented
  CursorShape cursor_ = CursorShape::Hidden;
  termios raw_{};  // the mode the program runs in, put back after a stop
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool input_ended_ = false;
  bool output_broken_ = false;
  bool restored_ = false;
};

}  // namespace heatsink
