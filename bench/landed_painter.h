// The painter as it was before it knew the terminal's capabilities (ECH on
// every terminal, blanks compared by their full colours), kept so that the
// latency and start-up benchmarks can measure it next to today's in the
// same run.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal.h"

namespace heatsink::bench::landed {

class FramePainter {
 public:
  std::string Paint(const Screen& screen, CursorShape cursor);

 private:
  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  void SetAttr(std::string& out, Attr attr);
  void Write(std::string& out, const Cell& cell, int col);
  int BlankRun(const Screen& screen, int row, int col) const;

  bool valid_ = false;
  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  std::optional<Attr> attr_;
  int row_ = 0;
  int col_ = 0;
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
};

}  // namespace heatsink::bench::landed
