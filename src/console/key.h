// Keys as the program sees them: a character key carries its code page 437
// code; every other key is named, and reaches ReadKey as character 0.
#pragma once

#include <cstdint>

namespace heatsink {

enum class KeyKind : std::uint8_t {
  Char,  // ch holds the code (Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+C 3 ...)
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  Function,  // ch holds the number, 1 to 12
  Alt,       // ch holds the upper-case letter or digit pressed with Alt
  Unknown,   // a sequence the decoder does not know: one key, no character
};

struct Key {
  KeyKind kind = KeyKind::Unknown;
  std::uint8_t ch = 0;

  static constexpr Key Char(std::uint8_t c) { return {KeyKind::Char, c}; }
  static constexpr Key Named(KeyKind k, std::uint8_t detail = 0) { return {k, detail}; }

  constexpr bool IsChar() const { return kind == KeyKind::Char; }
  // The character ReadKey gives: the code, or 0 for a key without one.
  constexpr std::uint8_t Character() const { return IsChar() ? ch : 0; }
  // The PC keyboard scan code PollKey gives after the 0 of a key without a character.
  std::uint8_t ScanCode() const;

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kCtrlC = 3;

}  // namespace heatsink
