// Constant screen text as data: rows written in UTF-8 and printed as code
// page 437 (pieces of text in their colours are Console::Print).
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace heatsink {

// Rows of text in the colours in force, each one ending its line.
void PrintLines(Console& console, std::initializer_list<std::string_view> utf8_lines);
// MoveCursor to (row, 1), then n blanks without a line end.
void BlankRow(Console& console, int row, int blanks = Screen::kCols);

}  // namespace heatsink
