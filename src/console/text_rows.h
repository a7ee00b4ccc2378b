// Constant screen text as data: rows of pieces, each with the colours it is
// printed in, written in UTF-8 and printed as code page 437.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace heatsink {

struct Piece {
  std::string_view utf8;
  std::optional<ColorSetting> color = std::nullopt;  // none: the colours in force
};

// Each piece is one item; the row's line is ended when line_end is set.
void PrintPieces(Console& console, std::initializer_list<Piece> pieces, bool line_end = true);
// Rows of text in the colours in force, each one ending its line.
void PrintLines(Console& console, std::initializer_list<std::string_view> utf8_lines);
// MoveCursor to (row, 1), then n blanks without a line end.
void BlankRow(Console& console, int row, int blanks = 80);

}  // namespace heatsink
