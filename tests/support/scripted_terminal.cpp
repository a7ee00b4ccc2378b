/*
 * Feeds keys from one queue, first typed first read, and keeps of each presented frame only a
 * running count and the last cursor shape.
 */
#include "support/scripted_terminal.h"

namespace heatsink {

void ScriptedTerminal::Type(std::string_view chars) {
  for (char c : chars) keys_.push_back(Key::Char(static_cast<std::uint8_t>(c)));
}

void ScriptedTerminal::Present(const Screen&, CursorShape cursor) {
  ++presents_;
  last_cursor_ = cursor;
}

Key ScriptedTerminal::ReadKey() {
  if (on_read_) on_read_();
  if (keys_.empty()) throw TerminalEnded{kScriptEnded, "script ended"};
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// Never comes back empty: a poll takes a key or throws, as a read does.
std::optional<Key> ScriptedTerminal::PollKey() { return ReadKey(); }

void ScriptedTerminal::DiscardTypeAhead() {
  if (!keep_on_discard_) keys_.clear();
}

}  // namespace heatsink
