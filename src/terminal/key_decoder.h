// Turns the bytes a terminal sends into keys: the escape sequences of xterm,
// VT220, the linux console and rxvt, control codes and UTF-8 text; CR LF is
// one Enter. Pure: the caller feeds bytes and says how much time passed, so
// no clock is read here.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace heatsink {

// Where the decoder is in the rest of an overlong sequence it is dropping.
enum class DropPhase { kNone, kCsiParameters, kCsiIntermediates, kSs3 };

class KeyDecoder {
 public:
  // How long a lone Escape, or a sequence cut off in the middle, waits for
  // more bytes before it counts as complete. Terminals send a whole sequence
  // in one burst, so this only has to cover a slow link, not a typist.
  static constexpr int kEscapeTimeoutMs = 40;
  // Longer sequences are no keys; their bytes are dropped up to the final one.
  static constexpr std::size_t kMaxSequence = 32;

  void Feed(std::string_view bytes);
  // Tells the decoder that time passed since the last Feed or TimePassed.
  void TimePassed(int milliseconds);

  // The oldest key decoded and not yet taken.
  std::optional<Key> Next();
  bool HasKey() const { return !keys_.empty(); }
  // While the decoder holds an incomplete sequence: how many more
  // milliseconds until TimePassed turns it into keys. Empty otherwise.
  std::optional<int> MsUntilTimeout() const;

  // Forgets the keys not yet taken and any bytes held.
  void Clear();

 private:
  void Decode(bool final);

  std::string held_;
  std::deque<Key> keys_;
  int waited_ms_ = 0;
  DropPhase dropping_ = DropPhase::kNone;  // inside an overlong sequence
  bool after_cr_ = false;  // the last byte decoded was a CR: a line feed now is part of its Enter
  int cr_waited_ms_ = 0;
};

}  // namespace heatsink
