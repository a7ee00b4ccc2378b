// Typed text to a number: a finite float or error 6 (Overflow) / 5, never
// anything else; ScanNumber stays inside the text, agrees with TextToNumber
// and reads the same number from just the characters it says it took.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/run_time_error.h"
#include "console/text_to_number.h"

namespace {

using namespace heatsink;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "text_to_number_fuzz: %s\n", what);
  std::abort();
}

// The scan, or the run-time error it raised (only 6 may come out of it).
struct Outcome {
  NumberScan scan;
  int error = -1;
};

Outcome Scan(std::string_view text) {
  Outcome out;
  try {
    out.scan = ScanNumber(text);
  } catch (const RunTimeError& e) {
    out.error = e.number();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  int number_error = -1;
  float number = 0;
  try {
    number = TextToNumber(text);
    Check(std::isfinite(number), "TextToNumber gave no finite value");
  } catch (const RunTimeError& e) {
    number_error = e.number();
    Check(number_error == error::kOverflow || number_error == error::kIllegalFunctionCall,
          "TextToNumber raised an error other than 6 or 5");
  }

  const Outcome whole = Scan(text);
  if (whole.error >= 0) {
    Check(whole.error == error::kOverflow, "ScanNumber raised an error other than 6");
    Check(number_error == whole.error, "TextToNumber and ScanNumber disagree on the error");
    return 0;
  }
  const NumberScan& scan = whole.scan;
  Check(scan.length <= size, "ScanNumber length beyond the text");
  Check(!std::isnan(scan.value), "ScanNumber gave NaN");
  if (!scan.has_digits) Check(scan.value == 0, "a number without digits is not 0");
  if (number_error < 0) {
    Check(static_cast<double>(number) == static_cast<double>(static_cast<float>(scan.value)),
          "TextToNumber and ScanNumber disagree");
  } else {
    Check(std::fabs(scan.value) > static_cast<double>(FLT_MAX),
          "error without a value beyond the range");
  }

  // What follows the number does not change it.
  const Outcome prefix = Scan(text.substr(0, scan.length));
  Check(prefix.error < 0, "the number's own characters raise an error");
  Check(
      prefix.scan.value == scan.value || (std::isnan(prefix.scan.value) && std::isnan(scan.value)),
      "the number's own characters read another value");
  Check(prefix.scan.length == scan.length, "the number's own characters read another length");
  Check(prefix.scan.has_digits == scan.has_digits, "the number's own characters lose the digits");
  return 0;
}
