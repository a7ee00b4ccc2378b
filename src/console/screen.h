// The 80x25 screen model: cells, cursor with its pending-wrap state, and
// every printing rule (item fit, wrap, line end, scrolling of rows 1-24).
// Pure: no I/O, so every rule can be tested cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace heatsink {

struct Attr {
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-7
  bool blink = false;
  friend constexpr bool operator==(const Attr&, const Attr&) = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kWindowRows = 24;  // rows 1-24 scroll; row 25 never does

  Screen();

  // Rows and columns count from 1.
  // Inline: the painter reads every cell of every frame.
  const Cell& At(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
  }
  void Set(int row, int col, Cell cell);

  int Row() const { return row_; }
  // 1-80, or 81 in the pending-wrap state.
  int Col() const { return col_; }
  bool PendingWrap() const { return col_ > kCols; }

  void Clear(Attr attr);
  // Ends the pending-wrap state. Arguments must already be in range.
  void MoveTo(int row, int col);
  // Places the cursor behind column 80 of the row (the pending-wrap state).
  void MoveToPendingWrap(int row);

  // One item: makes a line end first when it does not fit the rest of the row.
  void PrintItem(std::string_view codes, Attr attr);
  // Characters written one after another, with no fit rule.
  void PutText(std::string_view codes, Attr attr);
  void PutChar(std::uint8_t code, Attr attr);
  void LineEnd(Attr attr);
  void ScrollWindow(Attr attr);

  // The row the next character would go to, as CursorRow reports it.
  int CursorRow() const;
  // Counts every scroll of the text window, so editors can follow their text.
  std::uint64_t ScrollCount() const { return scrolls_; }

  // The dumps are defined in screen_dump.cpp, a library that only the tests
  // and benchmarks link.
  // 25 lines of UTF-8 text, trailing blanks kept, each ending in '\n'.
  std::string DumpText() const;
  // 25 lines, one per row: runs of equal attributes as "first-last fg/bg",
  // with "*" after a blinking run, for example "1-21 15/4, 22-80 0/7".
  std::string DumpAttrs() const;
  // The attribute dump of one row.
  std::string DumpRowAttrs(int row) const;
  // The screen's dump, as every fixture holds it: the text, a blank line,
  // the attributes.
  std::string Dump() const;
  // The text of one row, UTF-8, trailing blanks kept.
  std::string RowText(int row) const;

 private:
  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  std::uint64_t scrolls_ = 0;
};

}  // namespace heatsink
