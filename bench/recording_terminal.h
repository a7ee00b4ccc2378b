// A terminal for the benchmarks: keys come from a script, and every frame is
// painted by a FramePainter, as the POSIX back end does, so the bytes a real
// terminal would receive can be counted (and the frames kept for a replay).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "flow/session.h"
#include "posix/companion.h"
#include "posix/posix_file_store.h"
#include "terminal/frame_painter.h"
#include "terminal/terminal_caps.h"

namespace heatsink::bench {

// The calculator on a terminal, set up as its main sets it up: the working
// directory's files, and option 2 checking ./selector.
struct CalculatorRun {
  explicit CalculatorRun(Terminal& terminal) : console(terminal), session(console, files) {
    session.find_selector = CheckedSelectorAt(session.selector_path);
  }
  Console console;
  PosixFileStore files;
  Session session;
};

struct Frame {
  std::size_t bytes = 0;      // what the painter sent for this frame
  std::size_t keys_read = 0;  // keys taken before this frame was presented
};

struct KeptFrame {
  Screen screen;
  CursorShape cursor = CursorShape::Hidden;
};

// What the benchmarks paint for: xterm-256color (bce, ECH) in an 80x25 window.
TerminalCaps XtermCaps();

class RecordingTerminal final : public Terminal {
 public:
  static constexpr int kScriptEnded = -1;

  explicit RecordingTerminal(TerminalCaps caps = XtermCaps());

  // Plain characters, one key each ("\r" is Enter).
  void Type(std::string_view chars);
  std::size_t pending() const { return keys_.size(); }

  // Keeps a copy of every frame presented, for the replay file.
  void KeepFrames(bool keep) { keep_frames_ = keep; }
  // Called with every frame's bytes, just after they were painted.
  void OnPaint(std::function<void(std::string_view)> hook) { on_paint_ = std::move(hook); }
  // Called as each key is handed out.
  void OnKey(std::function<void()> hook) { on_key_ = std::move(hook); }

  void Present(const Screen& screen, CursorShape cursor) override;
  Key ReadKey() override;
  std::optional<Key> PollKey() override;
  void DiscardTypeAhead() override {}
  void Bell() override {}
  void Pause(int) override {}

  const std::vector<Frame>& frames() const { return frames_; }
  const std::vector<KeptFrame>& kept() const { return kept_; }
  // The last frame presented, if any.
  const std::optional<KeptFrame>& last() const { return last_; }
  std::size_t total_bytes() const { return total_bytes_; }
  std::size_t keys_read() const { return keys_read_; }
  // The bytes of the frame presented after exactly `keys` keys were read,
  // summed when the program presented more than once before the next read.
  std::size_t BytesAfterKeys(std::size_t keys) const;
  // The last frame presented, painted again from scratch (a full repaint).
  std::size_t FullRepaintBytes() const;

 private:
  TerminalCaps caps_;
  FramePainter painter_;
  std::deque<Key> keys_;
  std::vector<Frame> frames_;
  std::vector<KeptFrame> kept_;
  std::optional<KeptFrame> last_;
  std::size_t total_bytes_ = 0;
  std::size_t keys_read_ = 0;
  bool keep_frames_ = false;
  std::function<void(std::string_view)> on_paint_;
  std::function<void()> on_key_;
};

// Runs the real program from its start with the keys given, until it ends or
// the keys run out (the usual way a benchmark road stops). Returns whether
// the program itself ended.
bool RunFromStart(RecordingTerminal& terminal, std::string_view keys);

}  // namespace heatsink::bench
