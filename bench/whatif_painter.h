// FramePainter's method with two more sequences it could use, to measure
// what they would save: ECH (CSI n X) for runs of blank cells, which erases
// within the row only, and REP (CSI n b) for runs of one repeated glyph.
// A measuring aid for the benchmarks, not a back end.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal.h"

namespace heatsink::bench {

struct WhatIfOptions {
  bool erase_runs = false;   // ECH
  bool repeat_runs = false;  // REP
};

class WhatIfPainter {
 public:
  explicit WhatIfPainter(WhatIfOptions options) : options_(options) {}
  std::string Paint(const Screen& screen, CursorShape cursor);

 private:
  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  void SetAttr(std::string& out, Attr attr);

  WhatIfOptions options_;
  bool valid_ = false;
  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  std::optional<Attr> attr_;
  int row_ = 0;
  int col_ = 0;
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
};

}  // namespace heatsink::bench
