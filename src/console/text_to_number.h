// Typed text to a number: read as far as it goes, blanks skipped anywhere,
// worked out in double precision and stored as a float (beyond the float
// range is error 6; a text without digits gives 0).
#pragma once

#include <string_view>

namespace heatsink {

float TextToNumber(std::string_view text);

// The same rules, reading from the start of text and telling how many
// characters the number took (for the saved-file reader): 0 when there
// was no number at all. has_digits tells whether any digit was read.
struct NumberScan {
  double value = 0;
  std::size_t length = 0;
  bool has_digits = false;
};
NumberScan ScanNumber(std::string_view text);

}  // namespace heatsink
