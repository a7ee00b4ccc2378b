// A rectangle of screen cells that one drawing keeps to, and the canvas a
// drawing is laid out on before it goes to the console, so none of it lands outside.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/colors.h"
#include "console/console.h"
#include "console/cp437_text.h"

namespace heatsink::selector {

struct CellRegion {
  int top;   // screen row of its first row, from 1
  int left;  // screen column of its first column, from 1
  int rows;
  int cols;
};

// The part of a region that lies on the screen: a drawing is laid out for
// what can be seen of it, so that it is never cut off.
inline CellRegion VisiblePart(CellRegion region) {
  const int top = std::max(region.top, 1);
  const int left = std::max(region.left, 1);
  const int bottom = std::min(region.top + region.rows, Screen::kRows + 1);
  const int right = std::min(region.left + region.cols, Screen::kCols + 1);
  return {top, left, std::max(bottom - top, 0), std::max(right - left, 0)};
}

// The cells of a region counted from 0 at its top left, every one blank in
// the page's colours until drawn. Writes outside it are dropped.
class RegionCanvas {
 public:
  RegionCanvas(CellRegion region, const ColorSetting& page)
      : region_(VisiblePart(region)),
        cells_(static_cast<std::size_t>(region_.rows * region_.cols), Drawn{' ', page}) {}

  int rows() const { return region_.rows; }
  int cols() const { return region_.cols; }

  // UTF-8 text from a cell to the right, as code page 437.
  void Text(int row, int col, std::string_view utf8, const ColorSetting& color) {
    for (const char code : Cp437(utf8)) {
      if (Inside(row, col)) cells_[Index(row, col)] = {static_cast<std::uint8_t>(code), color};
      ++col;
    }
  }
  // The code of a cell, a blank outside the region.
  std::uint8_t Code(int row, int col) const {
    return Inside(row, col) ? cells_[Index(row, col)].code : static_cast<std::uint8_t>(' ');
  }

  // Runs of one colour, each one item; the colours in force are put back.
  void Show(Console& console) const {
    const int foreground = console.Foreground();
    const int background = console.Background();
    for (int row = 0; row < region_.rows; ++row) {
      int col = 0;
      while (col < region_.cols) {
        const ColorSetting& color = cells_[Index(row, col)].color;
        std::string run;
        const int from = col;
        for (; col < region_.cols && cells_[Index(row, col)].color == color; ++col)
          run += static_cast<char>(cells_[Index(row, col)].code);
        console.MoveCursor(region_.top + row, region_.left + from);
        console.SetColor(color);
        console.Print(run);
      }
    }
    console.SetColor(foreground, background);
  }

 private:
  struct Drawn {
    std::uint8_t code;
    ColorSetting color;
  };
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row * region_.cols + col);
  }
  bool Inside(int row, int col) const {
    return row >= 0 && col >= 0 && row < region_.rows && col < region_.cols;
  }

  CellRegion region_;
  std::vector<Drawn> cells_;
};

}  // namespace heatsink::selector
