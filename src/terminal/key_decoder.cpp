#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace heatsink {
namespace {

constexpr Key kUnknown = Key::Named(KeyKind::Unknown);

constexpr Key Fn(int n) { return Key::Named(KeyKind::Function, static_cast<std::uint8_t>(n)); }
constexpr Key Named(KeyKind kind) { return Key::Named(kind); }

// The modifier parameter of xterm-style sequences: 1 + shift 1, alt 2, ctrl 4.
constexpr int kNoModifier = 1;
constexpr int kCtrl = 5;

// Keys named by the number in CSI n ~ (VT220, linux console, rxvt). The
// second key is the Ctrl variant (xterm CSI n;5~, rxvt CSI n^).
struct TildeKey {
  int number;
  Key plain;
  Key ctrl;
};
constexpr std::array<TildeKey, 28> kTildeKeys = {{
    {1, Named(KeyKind::Home), Named(KeyKind::CtrlHome)},
    {2, Named(KeyKind::Insert), kUnknown},
    {3, Named(KeyKind::Delete), kUnknown},
    {4, Named(KeyKind::End), Named(KeyKind::CtrlEnd)},
    {5, Named(KeyKind::PageUp), kUnknown},
    {6, Named(KeyKind::PageDown), kUnknown},
    {7, Named(KeyKind::Home), Named(KeyKind::CtrlHome)},
    {8, Named(KeyKind::End), Named(KeyKind::CtrlEnd)},
    {11, Fn(1), Fn(1)},
    {12, Fn(2), Fn(2)},
    {13, Fn(3), Fn(3)},
    {14, Fn(4), Fn(4)},
    {15, Fn(5), Fn(5)},
    {17, Fn(6), Fn(6)},
    {18, Fn(7), Fn(7)},
    {19, Fn(8), Fn(8)},
    {20, Fn(9), Fn(9)},
    {21, Fn(10), Fn(10)},
    {23, Fn(11), Fn(11)},
    {24, Fn(12), Fn(12)},
    // rxvt and the linux console send Shift+F3 to Shift+F10 as F13 to F20.
    {25, Fn(3), Fn(3)},
    {26, Fn(4), Fn(4)},
    {28, Fn(5), Fn(5)},
    {29, Fn(6), Fn(6)},
    {31, Fn(7), Fn(7)},
    {32, Fn(8), Fn(8)},
    {33, Fn(9), Fn(9)},
    {34, Fn(10), Fn(10)},
}};

// Keys named by the final letter of CSI and SS3 sequences.
struct LetterKey {
  char final;
  Key plain;
  Key ctrl;
};
constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', Named(KeyKind::Up), kUnknown},
    {'B', Named(KeyKind::Down), kUnknown},
    {'C', Named(KeyKind::Right), Named(KeyKind::CtrlRight)},
    {'D', Named(KeyKind::Left), Named(KeyKind::CtrlLeft)},
    {'H', Named(KeyKind::Home), Named(KeyKind::CtrlHome)},
    {'F', Named(KeyKind::End), Named(KeyKind::CtrlEnd)},
    {'P', Fn(1), kUnknown},
    {'Q', Fn(2), kUnknown},
    {'R', Fn(3), kUnknown},
    {'S', Fn(4), kUnknown},
}};

// SS3 only: rxvt's Ctrl+arrows and the keypad in application mode.
constexpr std::array<LetterKey, 22> kSs3OnlyKeys = {{
    {'a', kUnknown, kUnknown},  // rxvt Ctrl+Up, Ctrl+Down: not keys here
    {'b', kUnknown, kUnknown},
    {'c', Named(KeyKind::CtrlRight), kUnknown},
    {'d', Named(KeyKind::CtrlLeft), kUnknown},
    {'M', Key::Char(13), kUnknown},
    {'X', Key::Char('='), kUnknown},
    {'j', Key::Char('*'), kUnknown},
    {'k', Key::Char('+'), kUnknown},
    {'l', Key::Char(','), kUnknown},
    {'m', Key::Char('-'), kUnknown},
    {'n', Key::Char('.'), kUnknown},
    {'o', Key::Char('/'), kUnknown},
    {'p', Key::Char('0'), kUnknown},
    {'q', Key::Char('1'), kUnknown},
    {'r', Key::Char('2'), kUnknown},
    {'s', Key::Char('3'), kUnknown},
    {'t', Key::Char('4'), kUnknown},
    {'u', Key::Char('5'), kUnknown},
    {'v', Key::Char('6'), kUnknown},
    {'w', Key::Char('7'), kUnknown},
    {'x', Key::Char('8'), kUnknown},
    {'y', Key::Char('9'), kUnknown},
}};

// xterm's largest modifier parameter: shift, alt, ctrl and meta together.
constexpr int kAllModifiers = 16;

bool IsFunctionKey(const Key& key) { return key.kind == KeyKind::Function; }

// A function key stays itself with any modifier, as silent as without one;
// other keys have a name only plain or with Ctrl alone.
Key WithModifier(const Key& plain, const Key& ctrl, int modifier) {
  if (modifier == kNoModifier) return plain;
  if (IsFunctionKey(plain)) return modifier > 0 && modifier <= kAllModifiers ? plain : kUnknown;
  if (modifier == kCtrl) return ctrl;
  return kUnknown;
}

template <std::size_t N>
const LetterKey* FindLetter(const std::array<LetterKey, N>& table, char final) {
  auto it = std::find_if(table.begin(), table.end(),
                         [final](const LetterKey& k) { return k.final == final; });
  return it == table.end() ? nullptr : &*it;
}

// One decoding step from the start of the held bytes. length 0 means the
// bytes so far may be the start of a longer sequence; a step without a key
// consumes bytes that mean nothing (paste markers).
struct Step {
  std::size_t length = 0;
  std::optional<Key> key;
  // An overlong sequence cut off by the end of the bytes: the rest is dropped
  // by the same rules that would have parsed it, up to its final byte.
  DropPhase drop_rest = DropPhase::kNone;
};
constexpr Step kNeedMore{};

std::uint8_t Byte(std::string_view b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }

bool IsParameter(std::uint8_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(std::uint8_t c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(std::uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// Decimal fields separated by ';'; an empty field is missing (0). Anything
// else (private markers, sub-parameters) is no key of ours.
std::optional<std::array<int, 2>> ParseParameters(std::string_view text, int* count) {
  std::array<int, 2> fields{0, 0};
  *count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == ';') {
      if (++*count > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      int& f = fields[static_cast<std::size_t>(*count - 1)];
      f = std::min(f * 10 + (c - '0'), 10000);
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

// The modifier of a letter-final sequence: "1;5" (xterm), "5" (older xterm).
int LetterModifier(const std::array<int, 2>& p, int count) {
  if (count == 0) return kNoModifier;
  if (count == 1) return p[0] == 0 ? kNoModifier : p[0];
  if (p[0] > 1) return 0;  // a key number before a letter: not a key we know
  return p[1] == 0 ? kNoModifier : p[1];
}

std::optional<Key> CsiKey(std::string_view params, std::string_view intermediates, char final) {
  if (!intermediates.empty()) return kUnknown;
  int count = 0;
  auto p = ParseParameters(params, &count);
  if (!p) return kUnknown;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    const int number = (*p)[0];
    if (final == '~' && count == 1 && (number == 200 || number == 201)) return std::nullopt;
    auto it = std::find_if(kTildeKeys.begin(), kTildeKeys.end(),
                           [number](const TildeKey& k) { return k.number == number; });
    if (it == kTildeKeys.end() || count == 0) return kUnknown;
    if (count == 2) {
      if (final != '~') return kUnknown;
      return WithModifier(it->plain, it->ctrl, (*p)[1] == 0 ? kNoModifier : (*p)[1]);
    }
    // rxvt marks the modifiers with the final byte: '^' Ctrl, '$' Shift,
    // '@' Ctrl+Shift.
    if (final == '~') return it->plain;
    if (final == '^') return it->ctrl;
    return IsFunctionKey(it->plain) ? it->plain : kUnknown;
  }
  if (const LetterKey* k = FindLetter(kLetterKeys, final))
    return WithModifier(k->plain, k->ctrl, LetterModifier(*p, count));
  return kUnknown;
}

std::optional<Key> Ss3Key(std::string_view params, char final) {
  int count = 0;
  auto p = ParseParameters(params, &count);
  if (!p) return kUnknown;
  const int modifier = LetterModifier(*p, count);
  if (const LetterKey* k = FindLetter(kLetterKeys, final))
    return WithModifier(k->plain, k->ctrl, modifier);
  if (const LetterKey* k = FindLetter(kSs3OnlyKeys, final))
    return WithModifier(k->plain, k->ctrl, modifier);
  return kUnknown;
}

Key FromCp437Glyph(std::string_view glyph) {
  // Codes 1-31 have pictures too, but as keys they would read as control
  // keys, so only 127 and the upper half are taken back.
  for (std::size_t code = 127; code < kCp437Utf8.size(); ++code)
    if (kCp437Utf8[code] == glyph) return Key::Char(static_cast<std::uint8_t>(code));
  return kUnknown;
}

// A UTF-8 character starting at b[0] (a byte of 0x80 or more). A broken
// sequence is one Unknown key; the byte that broke it starts afresh.
Step Utf8At(std::string_view b, bool final) {
  const std::uint8_t lead = Byte(b, 0);
  std::size_t need = 0;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return {1, kUnknown};
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= b.size()) return final ? Step{i, kUnknown} : kNeedMore;
    const std::uint8_t c = Byte(b, i);
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return {i, kUnknown};
  }
  return {need, FromCp437Glyph(b.substr(0, need))};
}

// ESC [ ... : a control sequence, or the linux console's ESC [ [ A-E.
Step CsiAt(std::string_view b, bool final) {
  if (b.size() == 2) return final ? Step{2, kUnknown} : kNeedMore;
  if (b[2] == '[') {
    if (b.size() == 3) return final ? Step{3, kUnknown} : kNeedMore;
    const char c = b[3];
    if (c >= 'A' && c <= 'E') return {4, Fn(c - 'A' + 1)};
    return {IsFinal(Byte(b, 3)) ? std::size_t{4} : std::size_t{3}, kUnknown};
  }
  std::size_t i = 2;
  while (i < b.size() && IsParameter(Byte(b, i))) ++i;
  const std::size_t params_end = i;
  // rxvt ends Shift-modified keys with '$', which is an intermediate byte by
  // the standard; no sequence we could be sent uses '$' as an intermediate.
  while (i < b.size() && IsIntermediate(Byte(b, i)) && b[i] != '$') ++i;
  if (i == b.size()) {
    if (i >= KeyDecoder::kMaxSequence)
      return {i, kUnknown,
              i > params_end ? DropPhase::kCsiIntermediates : DropPhase::kCsiParameters};
    return final ? Step{i, kUnknown} : kNeedMore;
  }
  const std::uint8_t f = Byte(b, i);
  if (!IsFinal(f) && f != '$') return {i, kUnknown};  // cut short by a plain byte
  // However its bytes arrive, a sequence this long is no key.
  if (i + 1 > KeyDecoder::kMaxSequence) return {i + 1, kUnknown};
  return {i + 1, CsiKey(b.substr(2, params_end - 2), b.substr(params_end, i - params_end),
                        static_cast<char>(f))};
}

// ESC O x: SS3 keys. Alone after the timeout, ESC O is Alt+O.
Step Ss3At(std::string_view b, bool final) {
  const Key alt_o = Key::Named(KeyKind::Alt, 'O');
  if (b.size() == 2) return final ? Step{2, alt_o} : kNeedMore;
  std::size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i == b.size() && i >= KeyDecoder::kMaxSequence) return {i, kUnknown, DropPhase::kSs3};
  if (i == b.size()) return final ? Step{i, kUnknown} : kNeedMore;
  const std::uint8_t f = Byte(b, i);
  if (!IsFinal(f)) return {i, i == 2 ? alt_o : kUnknown};
  if (i + 1 > KeyDecoder::kMaxSequence) return {i + 1, kUnknown};
  return {i + 1, Ss3Key(b.substr(2, i - 2), static_cast<char>(f))};
}

Step EscapeAt(std::string_view b, bool final) {
  if (b.size() == 1) return final ? Step{1, Key::Char(kEscape)} : kNeedMore;
  const std::uint8_t c = Byte(b, 1);
  if (c == '[') return CsiAt(b, final);
  if (c == 'O') return Ss3At(b, final);
  if (c == kEscape) {
    // ESC ESC [ ... is Alt with a named key (some terminals); otherwise the
    // first Escape is a key of its own.
    if (b.size() == 2) return final ? Step{1, Key::Char(kEscape)} : kNeedMore;
    if (b[2] != '[' && b[2] != 'O') return {1, Key::Char(kEscape)};
    Step inner = EscapeAt(b.substr(1), final);
    if (inner.length == 0) return kNeedMore;
    return {inner.length + 1, kUnknown, inner.drop_rest};
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    const auto upper = static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return {2, Key::Named(KeyKind::Alt, upper)};
  }
  if (c >= 0x80) {
    Step inner = Utf8At(b.substr(1), final);
    if (inner.length == 0) return kNeedMore;
    return {inner.length + 1, kUnknown};
  }
  return {2, kUnknown};  // Alt with punctuation or a control key
}

struct DropStep {
  DropPhase phase;
  bool consumed;
};

// One byte of the rest of an overlong sequence, read as the parser reads it.
DropStep DropByte(DropPhase phase, std::uint8_t c) {
  switch (phase) {
    case DropPhase::kCsiParameters:
      if (IsParameter(c)) return {phase, true};
      [[fallthrough]];
    case DropPhase::kCsiIntermediates:
      if (IsIntermediate(c) && c != '$') return {DropPhase::kCsiIntermediates, true};
      return {DropPhase::kNone, IsFinal(c) || c == '$'};
    case DropPhase::kSs3:
      if ((c >= '0' && c <= '9') || c == ';') return {phase, true};
      return {DropPhase::kNone, IsFinal(c)};
    case DropPhase::kNone: break;
  }
  return {DropPhase::kNone, false};
}

Step DecodeAt(std::string_view b, bool final) {
  const std::uint8_t c = Byte(b, 0);
  if (c == kEscape) return EscapeAt(b, final);
  if (c >= 0x80) return Utf8At(b, final);
  switch (c) {
    case '\r':
    case '\n': return {1, Key::Char(kEnter)};
    case 0x7F:
    case '\b': return {1, Key::Char(kBackspace)};
    case 0: return {1, kUnknown};  // Ctrl+Space: no character of ours
    default: return {1, Key::Char(c)};
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  held_.append(bytes);
  waited_ms_ = 0;
  Decode(false);
}

void KeyDecoder::TimePassed(int milliseconds) {
  // A line feed that comes this late after a CR is an Enter of its own.
  if (after_cr_) {
    cr_waited_ms_ += std::max(milliseconds, 0);
    if (cr_waited_ms_ >= kEscapeTimeoutMs) after_cr_ = false;
  }
  // The rest of a dropped sequence that never came ends with the timeout too.
  if (held_.empty() && dropping_ == DropPhase::kNone) return;
  waited_ms_ += std::max(milliseconds, 0);
  if (waited_ms_ >= kEscapeTimeoutMs) Decode(true);
}

std::optional<int> KeyDecoder::MsUntilTimeout() const {
  if (held_.empty() && dropping_ == DropPhase::kNone) return std::nullopt;
  return std::max(kEscapeTimeoutMs - waited_ms_, 0);
}

std::optional<Key> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  held_.clear();
  keys_.clear();
  waited_ms_ = 0;
  dropping_ = DropPhase::kNone;
  after_cr_ = false;
}

void KeyDecoder::Decode(bool final) {
  const std::string_view bytes = held_;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (dropping_ != DropPhase::kNone) {
      const DropStep drop = DropByte(dropping_, Byte(bytes, pos));
      dropping_ = drop.phase;
      if (drop.consumed) ++pos;
      continue;
    }
    // Pasted and some terminals' lines end in CR LF: one Enter, however the
    // two bytes are split between reads.
    if (after_cr_ && bytes[pos] == '\n') {
      after_cr_ = false;
      ++pos;
      continue;
    }
    const Step step = DecodeAt(bytes.substr(pos), final);
    if (step.length == 0) break;
    after_cr_ = step.length == 1 && bytes[pos] == '\r';
    if (after_cr_) cr_waited_ms_ = 0;
    if (step.key) keys_.push_back(*step.key);
    dropping_ = step.drop_rest;
    pos += step.length;
  }
  held_.erase(0, pos);
  if (final) {
    dropping_ = DropPhase::kNone;
    waited_ms_ = 0;
  }
}

}  // namespace heatsink
