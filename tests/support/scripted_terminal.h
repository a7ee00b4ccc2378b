// A terminal for the tests and the fuzzers: keys come from a script, the
// screen is read straight from the model. When the script runs out the next
// read ends the run, as end of input ends the real program.
#pragma once

#include <deque>
#include <functional>
#include <string_view>

#include "console/terminal.h"

namespace heatsink {

class ScriptedTerminal final : public Terminal {
 public:
  static constexpr int kScriptEnded = -1;  // TerminalEnded::exit_status when keys run out

  void Push(Key key) { keys_.push_back(key); }
  // Plain characters, one key each ("\r" is Enter).
  void Type(std::string_view chars);
  std::size_t pending() const { return keys_.size(); }

  void Present(const Screen& screen, CursorShape cursor) override;
  Key ReadKey() override;
  std::optional<Key> PollKey() override;
  void DiscardTypeAhead() override;
  void Bell() override { ++bells_; }
  void Pause(int) override {}

  int bells() const { return bells_; }
  int presents() const { return presents_; }
  CursorShape last_cursor() const { return last_cursor_; }
  // Keeps type-ahead when the fatal report discards it, so a test can script
  // the key that dismisses the report.
  void KeepTypeAheadOnDiscard(bool keep) { keep_on_discard_ = keep; }
  // Called at every key read, before the key is taken (tests watch the stack).
  void OnRead(std::function<void()> hook) { on_read_ = std::move(hook); }

 private:
  std::deque<Key> keys_;
  int bells_ = 0;
  int presents_ = 0;
  CursorShape last_cursor_ = CursorShape::Hidden;
  bool keep_on_discard_ = true;
  std::function<void()> on_read_;
};

}  // namespace heatsink
