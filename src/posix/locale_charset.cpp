/*
 * Finds the character set of the user's locale and builds the tables that translate glyphs into it
 * and typed bytes out of it. ReadLocaleCharset picks the set's name and CharsetNamed fills the
 * tables through iconv, one character at a time, so that later use is only a lookup. For UTF-8
 * both tables stay empty and typed bytes pass through unchanged.
 */
#include "posix/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "console/cp437.h"

namespace heatsink {
namespace {

bool IsUtf8Name(const std::string& name) {
  std::string plain;
  for (char c : name)
    if (c != '-' && c != '_')
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain == "utf8";
}

// In the ISO 8859 sets 0x80-0x9F are control codes (C1), no glyphs.
bool HasC1Controls(const std::string& name) {
  std::string plain;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // ISO-8859-15 has become iso885915 and ANSI_X3.4-1968 ansix341968, so both match by their start.
  return plain.rfind("iso8859", 0) == 0 || plain.rfind("ansix3", 0) == 0;
}

// Converts `in` whole with `cd`; empty when any of it has no conversion.
std::string Convert(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::string input(in);
  char out[16];
  char* in_at = input.data();
  std::size_t in_left = input.size();
  char* out_at = out;
  std::size_t out_left = sizeof out;
  // The 16 bytes of out are meant for one character. Longer output makes iconv fail and gives an
  // empty result, as does an incomplete character.
  if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0)
    return {};
  // A set with shift states may need closing bytes; they count in the result's length.
  if (iconv(cd, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(out_at - out));
}

}  // namespace

std::string LocaleCharset::TypedAsUtf8(std::string_view bytes) const {
  if (utf8) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += typed[byte];  // a byte that is no character of the set is dropped
    }
  }
  return out;
}

LocaleCharset CharsetNamed(const std::string& codeset) {
  LocaleCharset charset;
  charset.name = codeset;
  charset.utf8 = IsUtf8Name(codeset);
  if (charset.utf8) return charset;
  const bool c1 = HasC1Controls(codeset);
  if (iconv_t to_set = iconv_open(codeset.c_str(), "UTF-8");
      to_set != reinterpret_cast<iconv_t>(-1)) {
    // Only one byte of the upper half makes one cell for sure; ASCII itself
    // is never taken from here.
    for (std::size_t code = 1; code < 256; ++code) {
      const std::string glyph = Convert(to_set, kCp437Utf8[code]);
      const auto byte = glyph.size() == 1 ? static_cast<unsigned char>(glyph[0]) : 0;
      // 0 stands for no single byte and fails both tests. 0x85 is taken only if the set has no C1
      // controls, 0xE9 in either case.
      if (byte >= 0xA0 || (byte >= 0x80 && !c1)) charset.glyphs[code] = glyph;
    }
    iconv_close(to_set);
  }
  if (iconv_t from_set = iconv_open("UTF-8", codeset.c_str());
      from_set != reinterpret_cast<iconv_t>(-1)) {
    for (std::size_t byte = 0x80; byte < 256; ++byte) {
      if (c1 && byte < 0xA0) continue;
      // In a multibyte set a lead byte alone is incomplete, so its entry stays empty and
      // TypedAsUtf8 drops it.
      charset.typed[byte] = Convert(from_set, std::string(1, static_cast<char>(byte)));
    }
    iconv_close(from_set);
  }
  return charset;
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  // "UTF-8@euro" becomes "UTF-8"; without an @, find gives npos and substr keeps everything.
  codeset = codeset.substr(0, codeset.find('@'));
  return IsUtf8Name(std::string(codeset));
}

LocaleCharset ReadLocaleCharset() {
  if (NamesUtf8(EnvironmentLocale())) return CharsetNamed("UTF-8");
  // This must come before nl_langinfo, which answers for the locale in force: a program starts in
  // the C locale, whatever the environment says.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return CharsetNamed(codeset != nullptr ? codeset : "ANSI_X3.4-1968");
}

}  // namespace heatsink
