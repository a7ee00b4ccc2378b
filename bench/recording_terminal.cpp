/*
 * Plays a queue of scripted keys to the calculator and records what each presented screen costs in
 * bytes, tied to the number of keys read by then. When the queue is empty, ReadKey throws
 * TerminalEnded, which unwinds the program back to RunFromStart. One painter serves all frames, in
 * order.
 */
#include "recording_terminal.h"

#include "console/console.h"
#include "flow/session.h"
#include "posix/terminfo_caps.h"
#include "shell/program.h"

namespace heatsink::bench {

TerminalCaps XtermCaps() { return ReadTerminalCaps("xterm-256color", false, false); }

RecordingTerminal::RecordingTerminal(TerminalCaps caps)
    : caps_(caps), painter_(CursorDialect::kDecscusr, caps) {
  painter_.SetWindowSize(Screen::kCols, Screen::kRows);
}

void RecordingTerminal::Type(std::string_view chars) {
  for (char c : chars) keys_.push_back(Key::Char(static_cast<std::uint8_t>(c)));
}

void RecordingTerminal::Present(const Screen& screen, CursorShape cursor) {
  const std::string bytes = painter_.Paint(screen, cursor);
  // The hook runs before the totals and frames_ are updated, so it still sees the counts of the
  // previous frame.
  if (on_paint_) on_paint_(bytes);
  total_bytes_ += bytes.size();
  frames_.push_back(Frame{bytes.size(), keys_read_});
  last_ = KeptFrame{screen, cursor};
  if (keep_frames_) kept_.push_back(*last_);
}

Key RecordingTerminal::ReadKey() {
  if (keys_.empty()) throw TerminalEnded{kScriptEnded, "script ended"};
  const Key key = keys_.front();
  keys_.pop_front();
  ++keys_read_;
  if (on_key_) on_key_();
  return key;
}

// Unlike ReadKey, an empty queue does not end the run here.
std::optional<Key> RecordingTerminal::PollKey() {
  if (keys_.empty()) return std::nullopt;
  return ReadKey();
}

std::size_t RecordingTerminal::BytesAfterKeys(std::size_t keys) const {
  std::size_t sum = 0;
  // Frames of 120 and 40 bytes, both after 3 keys, give 160 for keys = 3; no match gives 0.
  for (const Frame& frame : frames_)
    if (frame.keys_read == keys) sum += frame.bytes;
  return sum;
}

std::size_t RecordingTerminal::FullRepaintBytes() const {
  if (!last_) return 0;
  // A separate painter leaves the state of painter_ untouched.
  FramePainter fresh(CursorDialect::kDecscusr, caps_);
  fresh.SetWindowSize(Screen::kCols, Screen::kRows);
  return fresh.Paint(last_->screen, last_->cursor).size();
}

bool RunFromStart(RecordingTerminal& terminal, std::string_view keys) {
  terminal.Type(keys);
  CalculatorRun run(terminal);
  try {
    RunProgram(run.session);
  } catch (const TerminalEnded&) {
    return false;
  }
  // As main does: the last screen stays shown when the program ends.
  run.console.Present();
  return true;
}

}  // namespace heatsink::bench
