#include "console/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace heatsink {
namespace {

// Every glyph of the table reads back as its code; where two codes show the
// same glyph, the lower one.
TEST(Cp437TextTest, EveryGlyphReadsBackAsItsLowestCode) {
  for (int code = 1; code <= 255; ++code) {
    const std::string_view glyph = kCp437Utf8[static_cast<std::size_t>(code)];
    int lowest = code;
    for (int other = 1; other < code; ++other)
      if (kCp437Utf8[static_cast<std::size_t>(other)] == glyph) lowest = other;
    EXPECT_EQ(Cp437(glyph), std::string(1, static_cast<char>(lowest))) << "code " << code;
  }
}

TEST(Cp437TextTest, SpecialCodePoints) {
  struct Case {
    char32_t code_point;
    std::optional<std::uint8_t> code;
  };
  const Case cases[] = {
      {0, 0},                     // the blank filler
      {U' ', 32},                 // a space is 32, not the filler
      {U'\u0394', 127},           // capital delta: the house glyph that means it
      {U'\u2302', 127},           // the house glyph itself
      {U'\u00e9', 130},           // é
      {U'\u2592', 177},           // ▒
      {U'\u20ac', std::nullopt},  // no euro sign on the code page
      {U'\U0001F600', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437FromCodePoint(c.code_point), c.code) << static_cast<unsigned>(c.code_point);
}

TEST(Cp437TextTest, TextOutsideTheCodePageBecomesQuestionMarks) {
  EXPECT_EQ(Cp437("a€b"), "a?b");
  EXPECT_EQ(Utf8FromCp437(Cp437("Tj ≤ 125 °C")), "Tj ≤ 125 °C");
}

TEST(Cp437TextTest, RepeatedTexts) {
  struct Case {
    std::string_view text;
    int count;
    std::string_view expected;
  };
  const Case cases[] = {
      {"ab", 3, "ababab"}, {"─", 2, "──"}, {"x", 1, "x"}, {"x", 0, ""}, {"x", -2, ""}, {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Repeated(c.text, c.count), c.expected) << c.text << c.count;
  EXPECT_EQ(Cp437Repeated("▀", 3), std::string(3, static_cast<char>(223)));
}

}  // namespace
}  // namespace heatsink
