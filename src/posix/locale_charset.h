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

// The locale LC_CTYPE takes from the environment: LC_ALL, else LC_CTYPE,
// else LANG (the first that is set and not empty); empty for none.
std::string EnvironmentLocale();
// Whether a locale's name says its set is UTF-8 ("en_GB.UTF-8", "C.utf8",
// "de_DE.UTF-8@euro").
bool NamesUtf8(std::string_view locale);

// The character set of the environment's locale. A locale named for UTF-8
// is taken at its word: loading it (setlocale) would only say so, at a cost
// the start-up feels, and a terminal set up for UTF-8 shows UTF-8 even where
// that locale is not installed. Any other is set for LC_CTYPE and asked.
LocaleCharset ReadLocaleCharset();
// The set named (as nl_langinfo gives it); a name iconv does not know
// leaves only ASCII.
LocaleCharset CharsetNamed(const std::string& codeset);

}  // namespace heatsink
