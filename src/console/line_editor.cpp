#include "console/line_editor.h"

#include <algorithm>

namespace heatsink {
namespace {

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr std::uint8_t Ctrl(char letter) { return static_cast<std::uint8_t>(letter - 'A' + 1); }

}  // namespace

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

void LineEditor::WordLeft() {
  while (cursor_ > 0 && !IsWordChar(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && IsWordChar(text_[cursor_ - 1])) --cursor_;
}

void LineEditor::WordRight() {
  while (cursor_ < text_.size() && IsWordChar(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && !IsWordChar(text_[cursor_])) ++cursor_;
}

LineEditor::Outcome LineEditor::Apply(const Key& key) {
  KeyKind kind = key.kind;
  if (key.IsChar()) {
    // The control-letter equivalents of the named editing keys.
    switch (key.ch) {
      case Ctrl('K'): kind = KeyKind::Home; break;
      case Ctrl('N'): kind = KeyKind::End; break;
      case Ctrl('B'): kind = KeyKind::CtrlLeft; break;
      case Ctrl('F'): kind = KeyKind::CtrlRight; break;
      case Ctrl('E'): kind = KeyKind::CtrlEnd; break;
      case Ctrl('R'): kind = KeyKind::Insert; break;
      default: break;
    }
  }
  switch (kind) {
    case KeyKind::Left:
      insert_ = false;
      if (cursor_ > 0) --cursor_;
      return Outcome::Edited;
    case KeyKind::Right:
      insert_ = false;
      if (cursor_ < text_.size()) {
        ++cursor_;
        return Outcome::Edited;
      }
      return Type(' ');
    case KeyKind::Home:
      insert_ = false;
      cursor_ = 0;
      return Outcome::Edited;
    case KeyKind::End:
      insert_ = false;
      cursor_ = text_.size();
      return Outcome::Edited;
    case KeyKind::CtrlLeft:
      insert_ = false;
      WordLeft();
      return Outcome::Edited;
    case KeyKind::CtrlRight:
      insert_ = false;
      WordRight();
      return Outcome::Edited;
    case KeyKind::CtrlEnd:
      insert_ = false;
      text_.erase(cursor_);
      return Outcome::Edited;
    case KeyKind::Insert:
      insert_ = !insert_;
      return Outcome::Edited;
    case KeyKind::Delete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return Outcome::Edited;
    case KeyKind::Function:
      return Outcome::Ignored;
    case KeyKind::Char:
      break;
    default:
      return Outcome::Bell;
  }

  const std::uint8_t c = key.ch;
  switch (c) {
    case kEnter:
      insert_ = false;
      return Outcome::Accepted;
    case kCtrlC:
      return Outcome::Break;
    case kBackspace:
      if (cursor_ > 0) {
        text_.erase(--cursor_, 1);
      } else if (!text_.empty()) {
        text_.erase(0, 1);
      }
      return Outcome::Edited;
    case kEscape:
    case Ctrl('U'):
      insert_ = false;
      text_.clear();
      cursor_ = 0;
      return Outcome::Edited;
    case kTab: {
      // Blanks up to the next multiple of 8 characters of the line.
      const std::size_t blanks = 8 - cursor_ % 8;
      const std::size_t length =
          insert_ ? text_.size() + blanks : std::max(text_.size(), cursor_ + blanks);
      if (length > kMaxLength) return Outcome::Bell;
      for (std::size_t i = 0; i < blanks; ++i) Type(' ');
      return Outcome::Edited;
    }
    default:
      break;
  }
  if (c < 32 || c == 127) return Outcome::Bell;
  return Type(static_cast<char>(c));
}

std::optional<std::string> TakeItem(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string item;
  std::size_t rest;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    item = line.substr(i + 1, close - i - 1);
    rest = close + 1;
  } else {
    const std::size_t comma = line.find(',', i);
    item = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
    while (!item.empty() && item.back() == ' ') item.pop_back();
    rest = comma == std::string_view::npos ? line.size() : comma;
  }
  for (std::size_t j = rest; j < line.size(); ++j)
    if (line[j] != ' ') return std::nullopt;
  return item;
}

}  // namespace heatsink
