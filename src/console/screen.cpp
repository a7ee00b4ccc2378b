/*
 * Keeps the cells and the cursor by the printing rules: text passes from PrintItem through PutText
 * to PutChar, and LineEnd moves down or scrolls. Column 81 marks a cursor behind the last cell,
 * whose line end waits for the next character.
 */
#include "console/screen.h"

#include <algorithm>

namespace heatsink {

Screen::Screen() { Clear(Attr{}); }

void Screen::Set(int row, int col, Cell cell) {
  cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))] = cell;
}

void Screen::Clear(Attr attr) {
  cells_.fill(Cell{' ', attr});
  row_ = 1;
  col_ = 1;
}

void Screen::MoveTo(int row, int col) {
  row_ = row;
  col_ = col;
}

void Screen::MoveToPendingWrap(int row) {
  row_ = row;
  col_ = kCols + 1;
}

void Screen::ScrollWindow(Attr attr) {
  auto first = cells_.begin();
  std::copy(first + kCols, first + kWindowRows * kCols, first);
  std::fill(first + (kWindowRows - 1) * kCols, first + kWindowRows * kCols, Cell{' ', attr});
  ++scrolls_;
}

void Screen::LineEnd(Attr attr) {
  // Row 25 takes this branch too: a line end there scrolls rows 1-24 and goes on in row 24.
  if (row_ >= kWindowRows) {
    ScrollWindow(attr);
    row_ = kWindowRows;
  } else {
    ++row_;
  }
  col_ = 1;
}

void Screen::PutChar(std::uint8_t code, Attr attr) {
  if (PendingWrap()) LineEnd(attr);
  Set(row_, col_, Cell{code, attr});
  ++col_;
}

void Screen::PutText(std::string_view codes, Attr attr) {
  for (char c : codes) PutChar(static_cast<std::uint8_t>(c), attr);
}

void Screen::PrintItem(std::string_view codes, Attr attr) {
  // At column 75 the room is 6, so a 7-character item starts a new row; column 1 is exempt, as a
  // new row gives no more space.
  const int room = kCols + 1 - col_;  // 0 in the pending-wrap state
  if (!codes.empty() && col_ != 1 && static_cast<int>(codes.size()) > room) LineEnd(attr);
  PutText(codes, attr);
}

int Screen::CursorRow() const {
  if (!PendingWrap()) return row_;
  return row_ >= kWindowRows ? kWindowRows : row_ + 1;
}

}  // namespace heatsink
