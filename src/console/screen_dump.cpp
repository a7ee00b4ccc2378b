// The text and attribute dumps of the screen model, for tests and
// benchmarks: a library of its own, which the program does not link.
#include <string>

#include "console/cp437.h"
#include "console/screen.h"

namespace heatsink {

std::string Screen::RowText(int row) const {
  std::string line;
  for (int col = 1; col <= kCols; ++col) line += kCp437Utf8[At(row, col).ch];
  return line;
}

std::string Screen::DumpText() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += RowText(row) + '\n';
  return out;
}

std::string Screen::DumpRowAttrs(int row) const {
  std::string out;
  int start = 1;
  for (int col = 2; col <= kCols + 1; ++col) {
    if (col <= kCols && At(row, col).attr == At(row, start).attr) continue;
    const Attr a = At(row, start).attr;
    if (!out.empty()) out += ", ";
    out += std::to_string(start) + "-" + std::to_string(col - 1) + " " + std::to_string(a.fg) +
           "/" + std::to_string(a.bg) + (a.blink ? "*" : "");
    start = col;
  }
  return out;
}

std::string Screen::DumpAttrs() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += DumpRowAttrs(row) + '\n';
  return out;
}

std::string Screen::Dump() const { return DumpText() + "\n" + DumpAttrs(); }

}  // namespace heatsink
