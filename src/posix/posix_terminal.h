// The real back end: a POSIX terminal in raw mode. Shows the screen model at
// the top-left of the window, reads keys through the KeyDecoder, and turns
// signals, resizes and a closed terminal into orderly ends.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "posix/locale_charset.h"
#include "terminal/frame_painter.h"
#include "terminal/key_decoder.h"

namespace heatsink {

// Why a step of taking the terminal failed; empty when it did not.
using Failure = std::optional<std::string>;

// Where the cursor is left when the terminal is given back.
enum class CursorPlace {
  kBelowScreen,  // row 25 on a 25-row terminal, else the row below the 80x25 area
  kAtCursor,     // where the screen model's cursor stands (a program started in our place)
};

class PosixTerminal final : public Terminal {
 public:
  // The terminal taken over, or (none) the reason it could not be.
  struct Opened {
    std::unique_ptr<PosixTerminal> terminal;
    std::string error;
  };
  // Takes over standard input and output; refused when they are not a
  // terminal.
  static Opened Open();
  // The same on other descriptors (a pseudo-terminal in the tests). Only one
  // PosixTerminal may be open at a time: the signal handlers are global.
  static Opened OpenOn(int in_fd, int out_fd);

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
  // shown in its default shape at `place`, the signal handlers. When a
  // signal is ending the program the terminal gets 100 ms to take the
  // reset bytes, and no more.
  // False when the terminal settings could not be put back. Safe to call
  // more than once.
  bool Restore(CursorPlace place = CursorPlace::kBelowScreen);
  // Takes the terminal over again after Restore (a program that was to run
  // in our place did not start); the next Present paints the whole screen.
  // The reason when it could not.
  Failure TakeBack();
  // The signal that asked the program to end and was not acted on (it may
  // come while the last screen is written); 0 when none.
  int EndingSignal() const;

 private:
  PosixTerminal(int in_fd, int out_fd, const termios& saved, const int wake[2],
                CursorDialect dialect);

  // Signal handlers, raw mode and the window size: the program's hold on
  // the terminal, taken at the start and again by TakeBack.
  Failure TakeOver();
  // Throws TerminalEnded for a signal or a terminal that cannot be written;
  // repaints after a resize.
  void ActOnEvents();
  // Waits up to timeout_ms (-1: no limit) for input, a signal or a resize,
  // and feeds what arrives, and the time that passed, to the decoder.
  void WaitForInput(int timeout_ms);
  void ReadInput();
  // While the window is too small nothing acts unseen: keys are dropped.
  void DropKeysWhilePaused();
  void CheckSize();
  void Repaint();
  // Waits while the terminal cannot take more, but never once a signal is
  // ending the program.
  void Write(std::string_view bytes);
  // What the terminal takes within `milliseconds`; the rest is dropped.
  void WriteWithin(std::string_view bytes, int milliseconds);
  std::string PlaceCursor(CursorPlace place) const;

  int in_fd_;
  int out_fd_;
  int write_fd_;  // out_fd_'s terminal opened again without blocking, or out_fd_
  termios saved_;
  termios raw_;  // the mode the program runs in, put back after a stop
  int wake_read_;
  int wake_write_;
  CursorDialect dialect_;
  LocaleCharset charset_;  // what the terminal shows and sends, by the locale
  FramePainter painter_;
  KeyDecoder decoder_;
  std::optional<Screen> frame_;  // the last frame presented
  CursorShape cursor_ = CursorShape::Hidden;
  bool too_small_ = false;
  bool exactly_25_rows_ = false;
  bool notice_shown_ = false;
  bool input_ended_ = false;
  bool output_broken_ = false;
  bool output_cut_ = false;  // a write stopped in the middle, perhaps inside a sequence
  bool restored_ = true;
};

// Ends the process by the default action of signo (status 128 + signo for
// the shell); the terminal must have been restored before.
[[noreturn]] void EndBySignal(int signo);

}  // namespace heatsink
