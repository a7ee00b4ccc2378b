/*
 * Checks how typed text becomes a number: blanks are skipped, reading stops at the first character
 * that cannot continue the number, and text without digits gives 0. The scan variant also tells
 * whether digits were found and how far it read.
 */
#include "console/text_to_number.h"

#include <gtest/gtest.h>

#include "console/run_time_error.h"

namespace heatsink {
namespace {

TEST(TextToNumber, Readings) {
  struct Case {
    const char* text;
    float value;
  };
  // D marks an exponent just as E does, and an exponent without digits is ignored. A bare & means
  // octal like &O: &17 is 8 + 7 = 15.
  const Case cases[] = {
      {"125", 125},
      {"   125", 125},
      {"-5", -5},
      {"1.5e2", 150},
      {"1D3", 1000},
      {".5", 0.5f},
      {"2.5.3", 2.5f},
      {"0", 0},
      {"", 0},
      {"1E-50", 0},
      {"1 000", 1000},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"30 C", 30},
      {" 1 2 5 ", 125},
      {"+7", 7},
      {"1e", 1},
      {"1E+", 1},
      {"- 5", -5},
      {"1.5d-1", 0.15f},
      {"\t4\r\n", 4},
      {"&H1F", 31},
      {"&hff", 255},
      {"&O17", 15},
      {"&17", 15},
      {"&H", 0},
      {"&HFFFFFFFF", 4294967295.0f},
      {"1e0000000000000000002", 100},
      {"3.4028235E38", 3.4028235e38f},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, BeyondSinglePrecisionIsOverflow) {
  // &H100000000 is far below the largest float, so hexadecimal has its own limit of 32 bits.
  for (const char* text : {"1E39", "-1E39", "3.5E38", "1e99999999999", "&H100000000"}) {
    try {
      TextToNumber(text);
      ADD_FAILURE() << text;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number(), error::kOverflow) << text;
    }
  }
}

TEST(ScanNumber, TellsWhereTheNumberEnded) {
  const NumberScan scan = ScanNumber(" 12.5 ,7");
  EXPECT_TRUE(scan.has_digits);
  EXPECT_EQ(scan.value, 12.5);
  EXPECT_EQ(scan.length, 6u);  // the blank after it is skipped with it
  EXPECT_FALSE(ScanNumber(",7").has_digits);
}

}  // namespace
}  // namespace heatsink
