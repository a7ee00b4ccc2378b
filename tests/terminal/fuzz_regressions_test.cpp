// Inputs the fuzz targets found, kept as tests: the key decoder on overlong
// sequences, however their bytes arrive and whatever comes after a pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace heatsink {
namespace {

constexpr Key kUnknown = Key::Named(KeyKind::Unknown);

std::string Names(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& k : keys) {
    if (!text.empty()) text.append(" ");
    text.append(k.IsChar() ? "Char" : "Kind");
    text.append(std::to_string(k.IsChar() ? k.ch : static_cast<int>(k.kind)));
  }
  return text;
}

std::vector<Key> Take(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  return keys;
}

// The bytes in reads of the given size, then the timeout.
std::vector<Key> DecodeInReads(std::string_view bytes, std::size_t read_size) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (std::size_t at = 0; at < bytes.size(); at += read_size) {
    decoder.Feed(bytes.substr(at, read_size));
    for (const Key& key : Take(decoder)) keys.push_back(key);
  }
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs);
  for (const Key& key : Take(decoder)) keys.push_back(key);
  return keys;
}

std::string Overlong(std::string_view params, std::string_view rest) {
  std::string bytes = "\x1b[";
  bytes.append(params);
  bytes.append(rest);
  return bytes;
}

TEST(KeyDecoderFuzzRegression, OverlongSequenceGivesTheSameKeysHoweverItArrives) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const std::vector<Case> cases = {
      // More than kMaxSequence bytes with a proper final: no key, in one read too.
      {Overlong(std::string(40, '0'), "1~x"), {kUnknown, Key::Char('x')}},
      // Found by key_decoder_fuzz (reads of 16, 16 and 1 bytes): an overlong
      // run of parameters and an intermediate, then a parameter byte.
      {Overlong("1234557890;123457890;2345678;", ",1"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const std::string whole = Names(DecodeInReads(c.bytes, c.bytes.size()));
    EXPECT_EQ(Names(DecodeInReads(c.bytes, 1)), whole);
    EXPECT_EQ(Names(DecodeInReads(c.bytes, 16)), whole);
    if (!c.keys.empty()) {
      EXPECT_EQ(whole, Names(c.keys));
    }
  }
}

TEST(KeyDecoderFuzzRegression, KeysTypedAfterAPauseAreReadAfresh) {
  // An overlong sequence cut off in the middle, then the timeout: it is
  // complete, and what is typed later is read as keys of its own.
  for (std::string_view later : {"12\r", "Ab"}) {
    SCOPED_TRACE(later);
    KeyDecoder decoder;
    decoder.Feed(Overlong(std::string(40, '1'), ""));
    decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(Names(Take(decoder)), Names({kUnknown}));
    decoder.Feed(later);
    std::vector<Key> expected;
    for (char c : later)
      expected.push_back(Key::Char(c == '\r' ? kEnter : static_cast<std::uint8_t>(c)));
    EXPECT_EQ(Names(Take(decoder)), Names(expected));
  }
}

}  // namespace
}  // namespace heatsink
