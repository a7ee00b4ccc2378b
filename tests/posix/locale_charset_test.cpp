#include "posix/locale_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatsink {
namespace {

// Read through the system's iconv, as the program does.
TEST(LocaleCharsetTest, EachSetGivesTheGlyphsItHas) {
  struct Case {
    const char* codeset;
    bool utf8;
    int code;           // a code page 437 code
    std::string glyph;  // its glyph in the set; empty: none
  };
  const std::vector<Case> cases = {
      {"UTF-8", true, 130, ""},  // nothing to convert: the glyphs stay UTF-8
      {"utf8", true, 130, ""},
      {"ISO-8859-1", false, 130, "\xe9"},  // é
      {"ISO-8859-1", false, 248, "\xb0"},  // °
      {"ISO-8859-1", false, 171, "\xbd"},  // ½
      {"ISO-8859-1", false, 241, "\xb1"},  // ±
      {"ISO-8859-1", false, 230, "\xb5"},  // µ
      {"ISO-8859-1", false, 164, "\xf1"},  // ñ
      {"ISO-8859-1", false, 196, ""},      // ─: no box glyphs
      {"ISO-8859-1", false, 233, ""},      // Θ
      {"ISO-8859-1", false, 225, "\xdf"},  // ß
      {"ANSI_X3.4-1968", false, 130, ""},  // LANG=C: ASCII alone
      {"ANSI_X3.4-1968", false, 248, ""},
      {"no-such-set", false, 130, ""},
  };
  for (const Case& c : cases) {
    const LocaleCharset set = CharsetNamed(c.codeset);
    EXPECT_EQ(set.utf8, c.utf8) << c.codeset;
    EXPECT_EQ(set.glyphs[static_cast<std::size_t>(c.code)], c.glyph) << c.codeset << " " << c.code;
  }
}

TEST(LocaleCharsetTest, TypedBytesReachTheDecoderInUtf8) {
  const LocaleCharset latin1 = CharsetNamed("ISO-8859-1");
  EXPECT_EQ(latin1.TypedAsUtf8("caf\xe9\r"), "caf\xc3\xa9\r");
  EXPECT_EQ(latin1.TypedAsUtf8("\x1b[A\xb0"), "\x1b[A\xc2\xb0");
  // C1 control codes are no characters: dropped, never passed on raw.
  EXPECT_EQ(latin1.TypedAsUtf8("a\x9b"
                               "b"),
            "ab");
  const LocaleCharset ascii = CharsetNamed("ANSI_X3.4-1968");
  EXPECT_EQ(ascii.TypedAsUtf8("x\xe9y"), "xy");
  const LocaleCharset utf8 = CharsetNamed("UTF-8");
  EXPECT_EQ(utf8.TypedAsUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
}

// The locale's name alone decides UTF-8; any other is asked of the system.
TEST(LocaleCharsetTest, ALocaleNamedForUtf8IsTakenAtItsWord) {
  struct Case {
    const char* locale;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"en_GB.UTF-8", true},        {"C.UTF-8", true},      {"C.utf8", true},
      {"de_DE.UTF-8@euro", true},   {"C", false},           {"POSIX", false},
      {"en_US.ISO-8859-1", false},  {"de_DE@euro", false},  {"", false},
      {"fr_FR.ISO-8859-15", false}, {"ja_JP.eucJP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesUtf8(c.locale), c.utf8) << c.locale;
}

}  // namespace
}  // namespace heatsink
