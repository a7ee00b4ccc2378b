/*
 * Checks the text made from single-precision numbers, rounded to at most seven significant digits
 * and without a zero before the point. The display form keeps a place for the sign, blank or
 * minus, which the file form drops when it is blank.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

namespace heatsink {
namespace {

TEST(FormatNumber, DisplayForms) {
  struct Case {
    float value;
    const char* shown;
  };
  // Plain notation needs the rounded digits to fit in seven places after the point: .0000001 does,
  // while .00000015 would take eight and becomes 1.5E-07. Above one, 1234568 still fits but
  // 10000000 has eight digits.
  const Case cases[] = {
      {0.5f, " .5"},
      {1.25f, " 1.25"},
      {100.0f, " 100"},
      {-0.01f, "-.01"},
      {0.0001f, " .0001"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.0123f, " .0123"},
      {0.012345678f, " 1.234568E-02"},
      {100.0f / 3.0f, " 33.33333"},
      {1234567.8f, " 1234568"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {16777205.0f, " 1.677721E+07"},  // an exact tie rounds up, not to even
      {9999999.5f, " 1E+07"},          // rounding carries into a new digit
      {1.33f, " 1.33"},
      {-2.3f, "-2.3"},
      {3.4028235e38f, " 3.402823E+38"},
      {1e-40f, " 9.999946E-41"},  // a subnormal float, shown as held
      {1.0e-45f, " 1.401298E-45"},
      {1e20f, " 1E+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.shown) << c.value;
}

TEST(FormatNumber, FileForm) {
  EXPECT_EQ(FormatNumberForFile(0.5f), ".5");
  EXPECT_EQ(FormatNumberForFile(-2.3f), "-2.3");
  EXPECT_EQ(FormatNumberForFile(125.0f), "125");
  EXPECT_EQ(FormatNumberForFile(12345678.0f), "1.234568E+07");
  EXPECT_EQ(FormatNumberForFile(1e7f), "1E+07");
  EXPECT_EQ(FormatNumberForFile(0.0f), "0");
}

}  // namespace
}  // namespace heatsink
