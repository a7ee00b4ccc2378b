// The key decoder on byte chunks, pauses, key reads and clears chosen by the
// input. Every key takes at least one byte; how the bytes are split between
// reads changes nothing while no time passes; a pause of the timeout leaves
// nothing held, and a plain byte after it or after Clear is read afresh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using heatsink::Key;
using heatsink::KeyDecoder;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "key_decoder_fuzz: %s\n", what);
  std::abort();
}

void Drain(KeyDecoder& decoder, std::vector<Key>& into) {
  while (auto key = decoder.Next()) into.push_back(*key);
}

// A plain letter fed to a copy of the decoder is exactly that letter.
bool ReadsAfresh(const KeyDecoder& decoder) {
  KeyDecoder probe = decoder;
  std::vector<Key> ignored;
  Drain(probe, ignored);
  probe.Feed("A");
  std::vector<Key> keys;
  Drain(probe, keys);
  return keys.size() == 1 && keys[0] == Key::Char('A');
}

}  // namespace

// Control byte c, then:
//   c < 0xC0  a chunk of 1 + c % 16 bytes is fed
//   c < 0xF0  c - 0xC0 ms pass (0 to 47, around the 40 ms timeout)
//   c < 0xFF  the keys are taken
//   0xFF      Clear
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  // The same bytes fed in one piece per stretch without time passing.
  KeyDecoder whole;
  std::string stretch;
  std::vector<Key> keys;
  std::vector<Key> whole_keys;
  std::size_t bytes_since_clear = 0;
  std::size_t keys_since_clear = 0;

  auto flush_stretch = [&] {
    whole.Feed(stretch);
    stretch.clear();
  };
  auto take = [&] {
    const std::size_t before = keys.size();
    Drain(decoder, keys);
    keys_since_clear += keys.size() - before;
    Check(keys_since_clear <= bytes_since_clear, "more keys than bytes");
  };

  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t c = data[i++];
    if (c < 0xC0) {
      const std::size_t n = std::min<std::size_t>(1 + c % 16, size - i);
      const std::string_view chunk(reinterpret_cast<const char*>(data + i), n);
      i += n;
      decoder.Feed(chunk);
      stretch.append(chunk);
      bytes_since_clear += n;
      take();
    } else if (c < 0xF0) {
      const int ms = c - 0xC0;
      const auto before = decoder.MsUntilTimeout();
      decoder.TimePassed(ms);
      flush_stretch();
      whole.TimePassed(ms);
      const auto after = decoder.MsUntilTimeout();
      if (after) Check(*after >= 0 && *after <= KeyDecoder::kEscapeTimeoutMs, "timeout range");
      if (before && ms >= *before) Check(!after, "bytes held after their timeout");
      if (ms >= KeyDecoder::kEscapeTimeoutMs)
        Check(ReadsAfresh(decoder), "not afresh after a pause");
    } else if (c < 0xFF) {
      take();
    } else {
      take();
      flush_stretch();
      Drain(whole, whole_keys);
      Check(whole_keys == keys, "keys depend on how the bytes were split");
      decoder.Clear();
      whole.Clear();
      Check(!decoder.HasKey() && !decoder.Next() && !decoder.MsUntilTimeout(), "Clear kept state");
      Check(ReadsAfresh(decoder), "not afresh after Clear");
      bytes_since_clear = keys_since_clear = 0;
    }
  }
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  take();
  flush_stretch();
  whole.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  Drain(whole, whole_keys);
  Check(!decoder.MsUntilTimeout(), "bytes held at the end");
  Check(whole_keys == keys, "keys depend on how the bytes were split");
  return 0;
}
