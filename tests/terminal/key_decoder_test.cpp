#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatsink {
namespace {

constexpr Key C(std::uint8_t code) { return Key::Char(code); }
constexpr Key N(KeyKind kind) { return Key::Named(kind); }
constexpr Key F(int n) { return Key::Named(KeyKind::Function, static_cast<std::uint8_t>(n)); }
constexpr Key Alt(char c) { return Key::Named(KeyKind::Alt, static_cast<std::uint8_t>(c)); }
constexpr Key kUnknown = N(KeyKind::Unknown);
constexpr Key kEsc = C(kEscape);

std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& k : keys) {
    if (!text.empty()) text += ' ';
    text += k.IsChar() ? "Char" : "Kind" + std::to_string(static_cast<int>(k.kind));
    text += '(' + std::to_string(k.ch) + ')';
  }
  return text;
}

std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  return keys;
}

struct Row {
  const char* bytes;
  std::size_t size;
  std::vector<Key> keys;
};
// The bytes as written, NUL included.
template <std::size_t N>
Row R(const char (&bytes)[N], std::vector<Key> keys) {
  return {bytes, N - 1, std::move(keys)};
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // Plain bytes.
      R("a", {C('a')}),
      R("Z~ ", {C('Z'), C('~'), C(' ')}),
      R("\r", {C(kEnter)}),
      R("\n", {C(kEnter)}),
      // CR LF is one Enter; a line feed of its own stays one.
      R("\r\n", {C(kEnter)}),
      R("125\r\n25\r\n", {C('1'), C('2'), C('5'), C(kEnter), C('2'), C('5'), C(kEnter)}),
      R("\n\r", {C(kEnter), C(kEnter)}),
      R("\r\r\n", {C(kEnter), C(kEnter)}),
      R("\r\n\n", {C(kEnter), C(kEnter)}),
      R("\ra\n", {C(kEnter), C('a'), C(kEnter)}),
      R("\x1b\r\n", {kUnknown, C(kEnter)}),  // Alt+Enter, then a line feed
      R("\x7f", {C(kBackspace)}),
      R("\b", {C(kBackspace)}),
      R("\t", {C(kTab)}),
      R("\x03\x01\x1a", {C(3), C(1), C(26)}),
      R("\0", {kUnknown}),
      // Cursor keys, normal and application mode.
      R("\x1b[A\x1b[B\x1b[C\x1b[D",
        {N(KeyKind::Up), N(KeyKind::Down), N(KeyKind::Right), N(KeyKind::Left)}),
      R("\x1bOA\x1bOB\x1bOC\x1bOD",
        {N(KeyKind::Up), N(KeyKind::Down), N(KeyKind::Right), N(KeyKind::Left)}),
      // Home and End of xterm, VT220/linux console and rxvt.
      R("\x1b[H\x1bOH\x1b[1~\x1b[7~",
        {N(KeyKind::Home), N(KeyKind::Home), N(KeyKind::Home), N(KeyKind::Home)}),
      R("\x1b[F\x1bOF\x1b[4~\x1b[8~",
        {N(KeyKind::End), N(KeyKind::End), N(KeyKind::End), N(KeyKind::End)}),
      R("\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
        {N(KeyKind::Insert), N(KeyKind::Delete), N(KeyKind::PageUp), N(KeyKind::PageDown)}),
      // Function keys: SS3, VT220 numbers, the linux console's ESC [ [.
      R("\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}),
      R("\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {F(1), F(2), F(3), F(4), F(5)}),
      R("\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F(1), F(2), F(3), F(4), F(5)}),
      R("\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
        {F(6), F(7), F(8), F(9), F(10), F(11), F(12)}),
      // Function keys with Shift, Alt, Ctrl or Meta are function keys: xterm's
      // modifier parameter (also in SS3 and without the 1), rxvt's final
      // bytes, and the F13-F20 that rxvt and the linux console send for
      // Shift+F3 to Shift+F10.
      R("\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;16S", {F(1), F(2), F(3), F(4)}),
      R("\x1bO2P\x1bO5S\x1bO1;6Q\x1b[2P", {F(1), F(4), F(2), F(1)}),
      R("\x1b[15;2~\x1b[17;5~\x1b[21;3~\x1b[24;8~\x1b[23;1~", {F(5), F(6), F(10), F(12), F(11)}),
      R("\x1b[11^\x1b[15^\x1b[24^", {F(1), F(5), F(12)}),  // rxvt Ctrl
      R("\x1b[23$\x1b[24$\x1b[23@\x1b[24@",
        {F(11), F(12), F(11), F(12)}),  // rxvt Shift, Ctrl+Shift
      R("\x1b[25~\x1b[26~\x1b[28~\x1b[29~", {F(3), F(4), F(5), F(6)}),
      R("\x1b[31~\x1b[32~\x1b[33~\x1b[34~\x1b[34^", {F(7), F(8), F(9), F(10), F(10)}),
      // Ctrl variants: xterm parameter, older xterm, rxvt.
      R("\x1b[1;5C\x1b[1;5D", {N(KeyKind::CtrlRight), N(KeyKind::CtrlLeft)}),
      R("\x1b[5C\x1b[5D", {N(KeyKind::CtrlRight), N(KeyKind::CtrlLeft)}),
      R("\x1bOc\x1bOd", {N(KeyKind::CtrlRight), N(KeyKind::CtrlLeft)}),
      R("\x1b[1;5H\x1b[1;5F", {N(KeyKind::CtrlHome), N(KeyKind::CtrlEnd)}),
      R("\x1b[7^\x1b[8^", {N(KeyKind::CtrlHome), N(KeyKind::CtrlEnd)}),
      R("\x1b[1;1C", {N(KeyKind::Right)}),
      // Modified keys that have no name here, and sequences we don't know:
      // one Unknown each, nothing left over.
      R("\x1b[1;2C", {kUnknown}),                                     // Shift+Right
      R("\x1b[1;3D", {kUnknown}),                                     // Alt+Left
      R("\x1b[1;5A", {kUnknown}),                                     // Ctrl+Up
      R("\x1b[3;5~", {kUnknown}),                                     // Ctrl+Delete
      R("\x1b[2$", {kUnknown}),                                       // rxvt Shift+Insert
      R("\x1bOa", {kUnknown}),                                        // rxvt Ctrl+Up
      R("\x1b[Z", {kUnknown}),                                        // Shift+Tab
      R("\x1b[27~\x1b[30~\x1b[35~", {kUnknown, kUnknown, kUnknown}),  // no key has these numbers
      R("\x1b[1;17P\x1b[15;5^\x1b[2;5P", {kUnknown, kUnknown, kUnknown}),
      R("\x1b[3$\x1b[2@", {kUnknown, kUnknown}),  // rxvt Shift+Delete, Ctrl+Shift+Insert
      R("\x1b[?1;2c", {kUnknown}),                // a private sequence
      R("\x1b[3 q", {kUnknown}),                  // with an intermediate byte
      R("\x1b[1:5C", {kUnknown}),                 // sub-parameters
      R("\x1b[[Z", {kUnknown}),
      R("\x1b[99999999999~", {kUnknown}),
      // The keypad in application mode.
      R("\x1bOM\x1bOp\x1bOy\x1bOk", {C(kEnter), C('0'), C('9'), C('+')}),
      // Alt with a letter or digit; Alt with anything else has no name.
      R("\x1b"
        "a\x1bZ\x1b"
        "5",
        {Alt('A'), Alt('Z'), Alt('5')}),
      R("\x1b,\x1b\r", {kUnknown, kUnknown}),
      R("\x1b\xc3\xa9", {kUnknown}),
      R("\x1b\x1b[A", {kUnknown}),  // Alt+Up on some terminals
      R("\x1b\x1bx", {kEsc, Alt('X')}),
      // Paste markers are dropped, the text kept.
      R("\x1b[200~hi\x1b[201~", {C('h'), C('i')}),
      // A plain byte cuts a sequence short; the sequence stays one key.
      R("\x1b[1\rx", {kUnknown, C(kEnter), C('x')}),
      // UTF-8 back to code page 437.
      R("\xc3\xa9", {C(130)}),
      R("\xe2\x8c\x82\xe2\x96\x88\xc3\x9f", {C(127), C(219), C(225)}),
      R("\xe2\x82\xac", {kUnknown}),                      // the euro sign is not in the code page
      R("\xe2\x98\xba", {kUnknown}),                      // a picture of codes 1-31 reads as no key
      R("\xf0\x9f\x98\x80", {kUnknown}),                  // one key for four bytes
      R("\x80\xff", {kUnknown, kUnknown}),                // bytes that start nothing
      R("\xc3(", {kUnknown, C('(')}),                     // cut short by a plain byte
      R("\xc3\xa9\xa9", {C(130), kUnknown}),              // a stray continuation
      R("\xed\xa0\x80", {kUnknown, kUnknown, kUnknown}),  // a surrogate, not a character
      // Type-ahead keeps its order.
      R("ab\x1b[Ac\r\x1b[1;5D9",
        {C('a'), C('b'), N(KeyKind::Up), C('c'), C(kEnter), N(KeyKind::CtrlLeft), C('9')}),
  };
  return rows;
}

TEST(KeyDecoderTest, DecodesEachRowWholeAndByteByByte) {
  for (const Row& row : Rows()) {
    const std::string_view bytes(row.bytes, row.size);
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));

    KeyDecoder whole;
    whole.Feed(bytes);
    whole.TimePassed(KeyDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(Describe(Drain(whole)), Describe(row.keys));

    // Bytes of one sequence that arrive in separate reads are still one key.
    KeyDecoder split;
    std::vector<Key> keys;
    for (char byte : bytes) {
      split.Feed(std::string_view(&byte, 1));
      for (const Key& key : Drain(split)) keys.push_back(key);
    }
    split.TimePassed(KeyDecoder::kEscapeTimeoutMs);
    for (const Key& key : Drain(split)) keys.push_back(key);
    EXPECT_EQ(Describe(keys), Describe(row.keys));
    EXPECT_FALSE(split.MsUntilTimeout().has_value());
  }
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.Feed("x\x1b");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({C('x')}));
  EXPECT_EQ(decoder.MsUntilTimeout(), KeyDecoder::kEscapeTimeoutMs);
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs - 1);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_EQ(decoder.MsUntilTimeout(), 1);
  decoder.TimePassed(1);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({kEsc}));
  EXPECT_FALSE(decoder.MsUntilTimeout().has_value());
}

TEST(KeyDecoderTest, BytesWithinTheTimeoutCompleteTheSequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs - 5);
  decoder.Feed("[1;");
  // Each arrival starts the wait again.
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs - 5);
  decoder.Feed("5C");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({N(KeyKind::CtrlRight)}));
}

TEST(KeyDecoderTest, IncompleteSequencesBecomeOneKeyAfterTheTimeout) {
  struct Case {
    const char* bytes;
    std::vector<Key> keys;
  };
  const std::vector<Case> cases = {
      {"\x1b[", {kUnknown}}, {"\x1b[1;5", {kUnknown}},   {"\x1b[[", {kUnknown}},
      {"\x1bO", {Alt('O')}}, {"\x1b\x1b", {kEsc, kEsc}}, {"\xe2\x96", {kUnknown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    KeyDecoder decoder;
    decoder.Feed(c.bytes);
    EXPECT_FALSE(decoder.HasKey());
    decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(Describe(Drain(decoder)), Describe(c.keys));
    // What comes late is read afresh.
    decoder.Feed("A");
    EXPECT_EQ(Describe(Drain(decoder)), Describe({C('A')}));
  }
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedUpToItsFinalByte) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  for (int i = 0; i < 20; ++i) decoder.Feed("1234567890;");
  decoder.Feed("Ab");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({kUnknown, C('b')}));
}

TEST(KeyDecoderTest, EnterOfACarriageReturnComesAtOnceAndItsLineFeedIsDropped) {
  KeyDecoder decoder;
  decoder.Feed("12\r");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({C('1'), C('2'), C(kEnter)}));
  EXPECT_FALSE(decoder.MsUntilTimeout().has_value());  // nothing to wait for
  decoder.TimePassed(KeyDecoder::kEscapeTimeoutMs - 1);
  decoder.Feed("\n5");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({C('5')}));
}

TEST(KeyDecoderTest, LineFeedLongAfterACarriageReturnIsAnEnterOfItsOwn) {
  struct Case {
    std::vector<int> pauses;  // the times told between the CR and the LF
    std::vector<Key> keys;
  };
  const std::vector<Case> cases = {
      {{KeyDecoder::kEscapeTimeoutMs}, {C(kEnter), C(kEnter)}},
      {{KeyDecoder::kEscapeTimeoutMs / 2, KeyDecoder::kEscapeTimeoutMs / 2},
       {C(kEnter), C(kEnter)}},
      {{0, 0, 0}, {C(kEnter)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.Feed("\r");
    for (int ms : c.pauses) decoder.TimePassed(ms);
    decoder.Feed("\n");
    EXPECT_EQ(Describe(Drain(decoder)), Describe(c.keys));
  }
  // Clear forgets the CR too: what comes next is read afresh.
  KeyDecoder decoder;
  decoder.Feed("\r");
  decoder.Clear();
  decoder.Feed("\n");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({C(kEnter)}));
}

TEST(KeyDecoderTest, ClearForgetsKeysAndHeldBytes) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[");
  decoder.Clear();
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.MsUntilTimeout().has_value());
  decoder.Feed("A");
  EXPECT_EQ(Describe(Drain(decoder)), Describe({C('A')}));
}

}  // namespace
}  // namespace heatsink
