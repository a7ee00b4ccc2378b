#include "console/cp437_text.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace heatsink {
namespace {

constexpr char32_t DecodeOne(std::string_view glyph) {
  const auto b0 = static_cast<unsigned char>(glyph[0]);
  if (b0 < 0x80) return b0;
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  char32_t cp = b0 & (0x3Fu >> extra);
  for (int i = 1; i <= extra && i < static_cast<int>(glyph.size()); ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(glyph[static_cast<std::size_t>(i)]) & 0x3Fu);
  return cp;
}

struct CodeOf {
  char32_t code_point;
  std::uint8_t code;
};

// Every glyph's code point with its code, sorted, made when the program is
// compiled (nothing to build or allocate at start-up). A code point shown
// by two codes takes the lower one; 0 is the blank filler, and a capital
// delta stands for the house glyph that means it.
constexpr auto kCodesByCodePoint = [] {
  std::array<CodeOf, 257> table{};
  std::size_t n = 0;
  for (int code = 1; code <= 255; ++code)
    table[n++] = {DecodeOne(kCp437Utf8[static_cast<std::size_t>(code)]),
                  static_cast<std::uint8_t>(code)};
  table[n++] = {0, 0};
  table[n++] = {U'\u0394', 127};
  std::sort(table.begin(), table.end(), [](const CodeOf& a, const CodeOf& b) {
    return a.code_point != b.code_point ? a.code_point < b.code_point : a.code < b.code;
  });
  return table;
}();

}  // namespace

std::optional<std::uint8_t> Cp437FromCodePoint(char32_t code_point) {
  const auto it = std::lower_bound(
      kCodesByCodePoint.begin(), kCodesByCodePoint.end(), code_point,
      [](const CodeOf& entry, char32_t wanted) { return entry.code_point < wanted; });
  if (it != kCodesByCodePoint.end() && it->code_point == code_point) return it->code;
  return std::nullopt;
}

std::string Cp437(std::string_view utf8) {
  // Sized once and filled in place: the text never has more codes than
  // bytes, and the loop then makes no call that could throw (in the web
  // edition each such call is a round trip through the exception glue).
  std::string out(utf8.size(), '\0');
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {  // ASCII is its own code
      out[n++] = static_cast<char>(b0);
      ++i;
      continue;
    }
    const std::size_t wanted = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    const std::size_t len = std::min(wanted, utf8.size() - i);
    const char32_t cp = DecodeOne(std::string_view(utf8.data() + i, len));
    i += len;
    const auto code = Cp437FromCodePoint(cp);
    out[n++] = static_cast<char>(code ? *code : '?');
  }
  out.resize(n);
  return out;
}

std::string Repeated(std::string_view text, int count) {
  std::string out(text.size() * static_cast<std::size_t>(std::max(count, 0)), '\0');
  for (auto at = out.begin(); at != out.end(); at += static_cast<std::ptrdiff_t>(text.size()))
    std::copy(text.begin(), text.end(), at);
  return out;
}

std::string Cp437Repeated(std::string_view utf8, int count) { return Repeated(Cp437(utf8), count); }

std::string Utf8FromCp437(std::string_view codes) {
  std::string out;
  for (char c : codes) out += kCp437Utf8[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace heatsink
