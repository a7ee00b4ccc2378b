#include "landed_painter.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace heatsink::bench::landed {
namespace {

// Each gap shorter than this is rather rewritten than skipped with a move,
// when its cells already have the colours in force.
constexpr int kMaxRewrittenGap = 3;

// A run of at least this many blank cells of one colour is erased with ECH
// (CSI n X) instead of written: it stays within the row, so nothing outside
// the 80x25 area is touched, and the erased cells take the background in
// force, as xterm, VTE, tmux and the linux console all do.
constexpr int kMinErasedRun = 8;

bool IsBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255; }

std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 1));
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

std::string_view ShapeSequence(CursorShape shape) {
  return shape == CursorShape::Underline ? "\x1b[3 q" : "\x1b[1 q";
}

// The PC palette orders its colours blue-green-red, ANSI red-green-blue:
// colour 1 is blue in one and red in the other.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Bright foregrounds use 90-97, not bold, which some terminals draw thicker.
int ForegroundCode(int fg) {
  return fg < 8 ? 30 + kAnsiColour[static_cast<std::size_t>(fg)]
                : 90 + kAnsiColour[static_cast<std::size_t>(fg - 8)];
}
int BackgroundCode(int bg) { return 40 + kAnsiColour[static_cast<std::size_t>(bg)]; }

}  // namespace

void FramePainter::SetAttr(std::string& out, Attr attr) {
  if (attr_ == attr) return;
  std::string params;
  if (!attr_ || (attr_->blink && !attr.blink)) {
    // From unknown colours, or to stop blinking: start from the reset.
    params = attr.blink ? "0;5;" : "0;";
    AppendNumber(params, ForegroundCode(attr.fg));
    params += ';';
    AppendNumber(params, BackgroundCode(attr.bg));
  } else {
    if (attr.blink && !attr_->blink) params += ";5";
    if (attr.fg != attr_->fg) {
      params += ';';
      AppendNumber(params, ForegroundCode(attr.fg));
    }
    if (attr.bg != attr_->bg) {
      params += ';';
      AppendNumber(params, BackgroundCode(attr.bg));
    }
    params.erase(0, 1);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  attr_ = attr;
}

void FramePainter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (row_ == row && col_ == col) return;
  if (row_ == row && col_ != 0) {
    if (col == 1) {
      out += '\r';
    } else if (col > col_) {
      const int gap = col - col_;
      std::string move = "\x1b[";
      if (gap > 1) AppendNumber(move, gap);
      move += 'C';
      std::string rewrite;
      bool can_rewrite = gap <= kMaxRewrittenGap && attr_.has_value();
      for (int c = col_; can_rewrite && c < col; ++c) {
        const Cell& cell = screen.At(row, c);
        can_rewrite = cell.attr == *attr_;
        rewrite += kCp437Utf8[cell.ch];
      }
      out += can_rewrite && rewrite.size() <= move.size() ? rewrite : move;
    } else {
      out += "\x1b[";
      if (col_ - col > 1) AppendNumber(out, col_ - col);
      out += 'D';
    }
  } else {
    out += "\x1b[";
    if (row != 1 || col != 1) AppendNumber(out, row);
    if (col != 1) {
      out += ';';
      AppendNumber(out, col);
    }
    out += 'H';
  }
  row_ = row;
  col_ = col;
}

void FramePainter::Write(std::string& out, const Cell& cell, int col) {
  SetAttr(out, cell.attr);
  out += kCp437Utf8[cell.ch];
  // After column 80 the terminal holds its own pending wrap; the next write
  // must move first, or a write at the bottom right would scroll the window.
  col_ = col < Screen::kCols ? col + 1 : 0;
}

int FramePainter::BlankRun(const Screen& screen, int row, int col) const {
  const Cell& first = screen.At(row, col);
  int run = 1;
  while (col + run <= Screen::kCols) {
    const Cell& next = screen.At(row, col + run);
    if (!IsBlank(next) || next.attr != first.attr) break;
    ++run;
  }
  // Trailing cells the terminal already shows need no erasing.
  while (run > 1 && valid_ && screen.At(row, col + run - 1) == shown_[Index(row, col + run - 1)])
    --run;
  return run;
}

std::string FramePainter::Paint(const Screen& screen, CursorShape cursor) {
  std::string out;
  const bool all = !valid_;
  if (all) {
    // The clear uses the default colours: a coloured clear would flood the
    // whole window, not just the 80x25 area.
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    attr_.reset();
    visible_ = false;
    row_ = 1;
    col_ = 1;
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& cell = screen.At(row, col);
      Cell& shown = shown_[Index(row, col)];
      if (!all && cell == shown) continue;
      const int run = IsBlank(cell) ? BlankRun(screen, row, col) : 0;
      MoveTo(out, screen, row, col);
      if (run >= kMinErasedRun) {
        SetAttr(out, cell.attr);
        out += "\x1b[";
        AppendNumber(out, run);
        out += 'X';
        for (int c = col; c < col + run; ++c) shown_[Index(row, c)] = screen.At(row, c);
        col += run - 1;
        continue;
      }
      Write(out, cell, col);
      shown = cell;
    }
  }
  valid_ = true;

  if (cursor == CursorShape::Hidden) {
    if (visible_ != false) out += "\x1b[?25l";
    visible_ = false;
    return out;
  }
  // In the pending-wrap state the cursor shows on column 80.
  MoveTo(out, screen, screen.Row(), std::min(screen.Col(), Screen::kCols));
  if (shape_ != cursor) out += ShapeSequence(cursor);
  shape_ = cursor;
  if (visible_ != true) out += "\x1b[?25h";
  visible_ = true;
  return out;
}

}  // namespace heatsink::bench::landed
