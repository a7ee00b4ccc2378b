#include "console/text_to_number.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/run_time_error.h"

namespace heatsink {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  // The next character that counts, blanks skipped; 0 at the end.
  char Peek() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Take() { ++pos_; }
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// &H and &O (or & and an octal digit): a whole number read as an unsigned
// 32-bit value, so &HFFFFFFFF is 4294967295; no sign is taken, and more
// digits than 32 bits hold are error 6 (Overflow).
NumberScan ScanRadix(Reader& in, int radix) {
  NumberScan scan;
  std::uint64_t value = 0;
  while (DigitValue(in.Peek()) < radix) {
    value = value * static_cast<std::uint64_t>(radix) +
            static_cast<std::uint64_t>(DigitValue(in.Peek()));
    if (value > 0xFFFFFFFFu) throw RunTimeError(error::kOverflow);
    in.Take();
    scan.has_digits = true;
  }
  scan.value = static_cast<double>(value);
  scan.length = in.Position();
  return scan;
}

// &H (hexadecimal), &O or & alone (octal).
NumberScan ScanPrefixed(Reader& in) {
  in.Take();
  const char kind = in.Peek();
  if (kind == 'H' || kind == 'h') {
    in.Take();
    return ScanRadix(in, 16);
  }
  if (kind == 'O' || kind == 'o') in.Take();
  return ScanRadix(in, 8);
}

// The sign, the digits and one point, appended to number (blanks left out).
// Returns whether any digit was read.
bool ScanDecimal(Reader& in, std::string& number) {
  if (in.Peek() == '+' || in.Peek() == '-') {
    number += in.Peek();
    in.Take();
  }
  bool has_digits = false;
  bool has_point = false;
  for (char c = in.Peek(); IsDigit(c) || (c == '.' && !has_point); c = in.Peek()) {
    has_point = has_point || c == '.';
    has_digits = has_digits || IsDigit(c);
    number += c;
    in.Take();
  }
  return has_digits;
}

// E or D, a sign and digits: appended to number as strtod reads an exponent.
// Returns false, and leaves number alone, when no digit follows the marker.
bool ScanExponent(Reader& in, std::string& number) {
  const char marker = in.Peek();
  if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') return false;
  in.Take();
  std::string exponent = "e";
  if (in.Peek() == '+' || in.Peek() == '-') {
    exponent += in.Peek();
    in.Take();
  }
  bool exponent_digits = false;
  int significant = 0;
  while (IsDigit(in.Peek())) {
    // Leading zeros are dropped and huge exponents capped: strtod still sees
    // an exponent far beyond the float range either way.
    if (in.Peek() != '0' || significant > 0) {
      if (significant < 6) exponent += in.Peek();
      ++significant;
    }
    exponent_digits = true;
    in.Take();
  }
  if (!exponent_digits) return false;
  number += significant == 0 ? exponent + "0" : exponent;
  return true;
}

}  // namespace

NumberScan ScanNumber(std::string_view text) {
  Reader in(text);
  if (in.Peek() == '&') return ScanPrefixed(in);

  std::string number;  // the accepted characters, blanks left out
  NumberScan scan;
  scan.has_digits = ScanDecimal(in, number);
  if (!scan.has_digits) return scan;
  std::size_t end = in.Position();
  if (ScanExponent(in, number)) end = in.Position();
  scan.value = std::strtod(number.c_str(), nullptr);
  scan.length = end;
  return scan;
}

float TextToNumber(std::string_view text) { return ToSingle(ScanNumber(text).value); }

}  // namespace heatsink
