// The character set of the user's locale (LC_CTYPE), as the terminal is
// expected to use it: each code page 437 glyph in that set, and each byte
// the keyboard sends in it as UTF-8 for the key decoder.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace heatsink {

struct LocaleCharset {
  std::string name;  // nl_langinfo(CODESET), "UTF-8" or "ISO-8859-1", say
  bool utf8 = true;  // the terminal takes and sends UTF-8: nothing to convert
  // Each code's glyph in the set; empty where it has none, or none of one cell.
  std::array<std::string, 256> glyphs;
  // Each byte of 0x80 and above as typed, in UTF-8; empty where it is none.
  std::array<std::string, 256> typed;

  // Typed bytes in UTF-8 (the bytes unchanged in a UTF-8 locale).
  std::string TypedAsUtf8(std::string_view bytes) const;
};

// Sets LC_CTYPE from the environment and reads its character set.
LocaleCharset ReadLocaleCharset();
// The set named (as nl_langinfo gives it); a name iconv does not know
// leaves only ASCII.
LocaleCharset CharsetNamed(const std::string& codeset);

}  // namespace heatsink
