/*
 * Prints UTF-8 rows through the code page 437 conversion, and clears part of a row by overprinting
 * it with spaces.
 */
#include "console/text_rows.h"

#include <string>

#include "console/cp437_text.h"

namespace heatsink {

void PrintLines(Console& console, std::initializer_list<std::string_view> utf8_lines) {
  for (std::string_view line : utf8_lines) console.PrintLine(Cp437(line));
}

void BlankRow(Console& console, int row, int blanks) {
  console.MoveCursor(row, 1);
  // A negative count would wrap to a huge size in this cast.
  console.Print(std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace heatsink
