/*
 * Applies one key at a time to a line held as text, cursor and insert flag, and takes the item out
 * of a finished line. Apply first turns control letters into named editing keys, then sends
 * characters to ApplyChar and cursor moves to Move, and handles the rest itself. New characters,
 * tab blanks and the blank that Right adds at the line's end go through Type, which keeps the text
 * within kMaxLength. The cursor stays between 0 and the text's size.
 */
#include "console/line_editor.h"

#include <algorithm>

namespace heatsink {
namespace {

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr std::uint8_t Ctrl(char letter) { return static_cast<std::uint8_t>(letter - 'A' + 1); }

// The control-letter equivalents of the named editing keys.
KeyKind EditingKind(const Key& key) {
  if (!key.IsChar()) return key.kind;
  switch (key.ch) {
    case Ctrl('K'): return KeyKind::Home;
    case Ctrl('N'): return KeyKind::End;
    case Ctrl('B'): return KeyKind::CtrlLeft;
    case Ctrl('F'): return KeyKind::CtrlRight;
    case Ctrl('E'): return KeyKind::CtrlEnd;
    case Ctrl('R'): return KeyKind::Insert;
    default: return KeyKind::Char;
  }
}

// The keys that move the cursor (or cut the line there) and so end insert mode.
bool EndsInsertMode(KeyKind kind) {
  switch (kind) {
    case KeyKind::Left:
    case KeyKind::Right:
    case KeyKind::Home:
    case KeyKind::End:
    case KeyKind::CtrlLeft:
    case KeyKind::CtrlRight:
    case KeyKind::CtrlEnd: return true;
    default: return false;
  }
}

}  // namespace

// Overwriting inside the line keeps its length, so only an insertion or an append can hit the
// limit; at 255 characters it returns the bell with nothing changed.
LineEditor::Outcome LineEditor::Type(char c) {
  if (insert_ || cursor_ == text_.size()) {
    if (text_.size() >= kMaxLength) return Outcome::Bell;
    text_.insert(cursor_, 1, c);
  } else {
    text_[cursor_] = c;
  }
  ++cursor_;
  return Outcome::Edited;
}

// Skips separators first, then the word: from the end of "ab cd, " the cursor passes the blank and
// the comma and stops at 3, on the c.
void LineEditor::WordLeft() {
  while (cursor_ > 0 && !IsWordChar(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && IsWordChar(text_[cursor_ - 1])) --cursor_;
}

void LineEditor::WordRight() {
  while (cursor_ < text_.size() && IsWordChar(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && !IsWordChar(text_[cursor_])) ++cursor_;
}

LineEditor::Outcome LineEditor::Apply(const Key& key) {
  const KeyKind kind = EditingKind(key);
  if (kind == KeyKind::Char) return ApplyChar(key.ch);
  if (EndsInsertMode(kind)) {
    insert_ = false;
    return Move(kind);
  }
  switch (kind) {
    case KeyKind::Insert: insert_ = !insert_; return Outcome::Edited;
    case KeyKind::Delete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return Outcome::Edited;
    case KeyKind::Function: return Outcome::Ignored;
    default: return Outcome::Bell;
  }
}

LineEditor::Outcome LineEditor::Move(KeyKind kind) {
  switch (kind) {
    case KeyKind::Left:
      if (cursor_ > 0) --cursor_;
      break;
    case KeyKind::Right:
      // Right at the end of the line types a blank.
      if (cursor_ == text_.size()) return Type(' ');
      ++cursor_;
      break;
    case KeyKind::Home: cursor_ = 0; break;
    case KeyKind::End: cursor_ = text_.size(); break;
    case KeyKind::CtrlLeft: WordLeft(); break;
    case KeyKind::CtrlRight: WordRight(); break;
    case KeyKind::CtrlEnd: text_.erase(cursor_); break;
    default: break;
  }
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::ApplyChar(std::uint8_t c) {
  switch (c) {
    case kEnter: insert_ = false; return Outcome::Accepted;
    case kCtrlC: return Outcome::Break;
    case kBackspace: Backspace(); return Outcome::Edited;
    case kEscape:
    case Ctrl('U'):
      insert_ = false;
      text_.clear();
      cursor_ = 0;
      return Outcome::Edited;
    case kTab: return TypeTab();
    default: break;
  }
  if (c < 32 || c == 127) return Outcome::Bell;
  return Type(static_cast<char>(c));
}

void LineEditor::Backspace() {
  if (cursor_ > 0) {
    text_.erase(--cursor_, 1);
  } else if (!text_.empty()) {
    // With nothing to its left, the key removes the first character and the cursor stays at 0.
    text_.erase(0, 1);
  }
}

// Blanks up to the next multiple of 8 characters of the line, or the bell
// when they would make the line too long.
LineEditor::Outcome LineEditor::TypeTab() {
  // Cursor 10 needs 6 blanks to reach 16, and cursor 8 needs a full 8. With 12 characters and the
  // cursor at 10, the line becomes 18 long when inserting but 16 when overwriting; testing that
  // first means no tab is left half typed.
  const std::size_t blanks = 8 - cursor_ % 8;
  const std::size_t length =
      insert_ ? text_.size() + blanks : std::max(text_.size(), cursor_ + blanks);
  if (length > kMaxLength) return Outcome::Bell;
  for (std::size_t i = 0; i < blanks; ++i) Type(' ');
  return Outcome::Edited;
}

std::optional<std::string> TakeItem(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string item;
  std::size_t rest;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    // Without a closing quote the rest of the line is the item, trailing blanks included.
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    item = line.substr(i + 1, close - i - 1);
    rest = close + 1;
  } else {
    const std::size_t comma = line.find(',', i);
    item = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
    while (!item.empty() && item.back() == ' ') item.pop_back();
    rest = comma == std::string_view::npos ? line.size() : comma;
  }
  // The comma that ended an unquoted item is itself checked here, so a,b gives nothing, while the
  // same text in quotes is one item.
  for (std::size_t j = rest; j < line.size(); ++j)
    if (line[j] != ' ') return std::nullopt;
  return item;
}

}  // namespace heatsink
