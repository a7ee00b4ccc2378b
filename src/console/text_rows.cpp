#include "console/text_rows.h"

#include <string>

#include "console/cp437_text.h"

namespace heatsink {

void PrintPieces(Console& console, std::initializer_list<Piece> pieces, bool line_end) {
  for (const Piece& piece : pieces) {
    if (piece.color) console.SetColor(*piece.color);
    console.PrintText(Cp437(piece.utf8), false);
  }
  if (line_end) console.PrintText("", true);
}

void PrintLines(Console& console, std::initializer_list<std::string_view> utf8_lines) {
  for (std::string_view line : utf8_lines) console.PrintText(Cp437(line), true);
}

void BlankRow(Console& console, int row, int blanks) {
  console.MoveCursor(row, 1);
  console.PrintText(std::string(static_cast<std::size_t>(blanks), ' '), false);
}

}  // namespace heatsink
