// Fuzz input as a stream of keys for the scripted terminal: a byte is the
// character key of that code, except 0xFF, which takes the next byte as a
// named key (0xFF 0xFF is character 255).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key.h"

namespace heatsink::fuzz {

inline constexpr std::uint8_t kNamedKeyByte = 0xFF;

// The named key of selector byte s: the kind from s % 17, the detail (F1-F12,
// Alt+A-Z) from the rest, so that every named key is one byte pair away.
inline Key NamedKey(std::uint8_t s) {
  constexpr int kKinds = static_cast<int>(KeyKind::Unknown);  // Up .. Unknown
  const auto kind = static_cast<KeyKind>(1 + s % kKinds);
  const int rest = s / kKinds;
  if (kind == KeyKind::Function) return Key::Named(kind, static_cast<std::uint8_t>(1 + rest % 12));
  if (kind == KeyKind::Alt) return Key::Named(kind, static_cast<std::uint8_t>('A' + rest % 26));
  return Key::Named(kind);
}

inline std::vector<Key> KeysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != kNamedKeyByte) {
      keys.push_back(Key::Char(data[i]));
    } else if (i + 1 < size) {
      ++i;
      keys.push_back(data[i] == kNamedKeyByte ? Key::Char(kNamedKeyByte) : NamedKey(data[i]));
    }
  }
  return keys;
}

}  // namespace heatsink::fuzz
