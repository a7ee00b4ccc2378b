#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace heatsink {
namespace {

struct Digits {
  std::string digits;  // d1...dn, no trailing zeros
  int point = 0;       // P: the magnitude is 0.d1...dn x 10^P
};

// Rounds the exact decimal expansion of the magnitude to 7 significant digits,
// a half going up. printf would round ties to even, so the expansion is
// taken in full and rounded here.
Digits SevenDigits(double magnitude) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", magnitude);  // exact for any float
  std::string mantissa;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  int exponent = std::atoi(p + 1);
  std::string kept = mantissa.substr(0, 7);
  if (mantissa[7] >= '5') {
    int i = 6;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent + 1};
}

std::string Magnitude(float value) {
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return "0";
  if (!std::isfinite(magnitude)) return "INF";  // never held: conversions are checked
  const Digits d = SevenDigits(magnitude);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.point - n;
  std::string out;
  if (e >= -7 && e <= 7 && d.point <= 7) {
    if (d.point <= 0) {
      out.push_back('.');
      out.append(static_cast<std::size_t>(-d.point), '0');
      out.append(d.digits);
    } else if (n <= d.point) {
      out.append(d.digits);
      out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(d.point));
      out.push_back('.');
      out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  const int power = d.point - 1;
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  out.append(exp);
  return out;
}

}  // namespace

std::string FormatNumber(float value) {
  const bool negative = std::signbit(value) && value != 0;
  std::string out(1, negative ? '-' : ' ');
  out.append(Magnitude(value));
  return out;
}

std::string FormatNumberForFile(float value) {
  std::string text = FormatNumber(value);
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

}  // namespace heatsink
