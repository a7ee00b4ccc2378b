// The buffer of a typed line and what each editing key does to it. Pure; the
// screen side of typing is LineEntry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace heatsink {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome { Edited, Accepted, Break, Bell, Ignored };

  Outcome Apply(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_; }

 private:
  // The named steps of Apply: moving keys, character keys, and their parts.
  Outcome Move(KeyKind kind);
  Outcome ApplyChar(std::uint8_t c);
  Outcome Type(char c);
  Outcome TypeTab();
  void Backspace();
  void WordLeft();
  void WordRight();

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

// The item of an accepted line: leading blanks and tabs skipped, then a
// quoted text or the text up to a comma with trailing blanks removed.
// Nothing when anything but blanks follows the item ("Redo from start").
std::optional<std::string> TakeItem(std::string_view line);

}  // namespace heatsink
