/*
 * Turns a Screen into the escape sequences that take a terminal from the picture it shows to the
 * new one, optionally with erase and repeat sequences for runs of equal cells. Paint skips cells
 * that match shown_ and calls MoveTo and SetAttr before it writes the others. Both rely on the
 * remembered cursor and attribute, so the bytes of each frame must reach the terminal complete and
 * in order. While valid_ is unset, Paint clears the screen and writes every cell.
 */
#include "whatif_painter.h"

#include <algorithm>

#include "console/cp437.h"

namespace heatsink::bench {
namespace {

constexpr int kMaxRewrittenGap = 3;
// Shorter blank runs are cheaper written out than erased and moved past.
constexpr int kMinErasedRun = 10;
// Swaps the blue and red bits between the two colour orders: foreground 1 gives code 34, and 9
// gives 94.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 1));
}
int ForegroundCode(int fg) {
  return fg < 8 ? 30 + kAnsiColour[static_cast<std::size_t>(fg)]
                : 90 + kAnsiColour[static_cast<std::size_t>(fg - 8)];
}
int BackgroundCode(int bg) { return 40 + kAnsiColour[static_cast<std::size_t>(bg)]; }
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

// CSI, the number unless it is the default of 1 (or always, when forced), the final byte.
void AppendCsi(std::string& out, int n, char final_byte, bool always = false) {
  out += "\x1b[";
  if (n != 1 || always) out.append(std::to_string(n));
  out += final_byte;
}

}  // namespace

void WhatIfPainter::SetAttr(std::string& out, Attr attr) {
  if (attr_ == attr) return;
  std::string params;
  // Blink is switched off by a full reset, which also loses the colours, so both are sent again.
  // An unknown attribute is treated the same way.
  if (!attr_ || (attr_->blink && !attr.blink)) {
    params = attr.blink ? "0;5;" : "0;";
    params.append(std::to_string(ForegroundCode(attr.fg))).append(";");
    params.append(std::to_string(BackgroundCode(attr.bg)));
  } else {
    if (attr.blink && !attr_->blink) params += ";5";
    if (attr.fg != attr_->fg) params.append(";").append(std::to_string(ForegroundCode(attr.fg)));
    if (attr.bg != attr_->bg) params.append(";").append(std::to_string(BackgroundCode(attr.bg)));
    // Drops the leading separator: ";31;44" becomes "31;44".
    params.erase(0, 1);
  }
  out.append("\x1b[").append(params).append("m");
  attr_ = attr;
}

void WhatIfPainter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (row_ == row && col_ == col) return;
  // A col_ of 0 means that the last column was just written and the cursor's place is uncertain;
  // only an absolute move will do then.
  if (row_ == row && col_ != 0) {
    if (col == 1) {
      out += '\r';
    } else if (col > col_) {
      const int gap = col - col_;
      std::string move;
      AppendCsi(move, gap, 'C');
      std::string rewrite;
      bool can_rewrite = gap <= kMaxRewrittenGap && attr_.has_value();
      for (int c = col_; can_rewrite && c < col; ++c) {
        const Cell& cell = screen.At(row, c);
        // Cells in the gap may be rewritten only if they already show this content and need no
        // attribute change.
        can_rewrite = cell.attr == *attr_ && shown_[Index(row, c)] == cell;
        rewrite += kCp437Utf8[cell.ch];
      }
      // Three ASCII cells take 3 bytes against 4 for the move, so they are rewritten; two glyphs
      // of 3 bytes each are not.
      out += can_rewrite && rewrite.size() <= move.size() ? rewrite : move;
    } else {
      AppendCsi(out, col_ - col, 'D');
    }
  } else {
    out += "\x1b[";
    if (row != 1 || col != 1) out.append(std::to_string(row));
    if (col != 1) out.append(";").append(std::to_string(col));
    out += 'H';
  }
  row_ = row;
  col_ = col;
}

std::string WhatIfPainter::Paint(const Screen& screen, CursorShape cursor) {
  std::string out;
  const bool all = !valid_;
  if (all) {
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    // Forgetting the attribute makes the first SetAttr send a complete one.
    attr_.reset();
    visible_ = false;
    row_ = 1;
    col_ = 1;
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols;) {
      const Cell& cell = screen.At(row, col);
      if (!all && cell == shown_[Index(row, col)]) {
        ++col;
        continue;
      }
      int run = 1;
      while (col + run <= Screen::kCols && screen.At(row, col + run) == cell) ++run;
      // Trailing cells of the run that are already shown need no painting.
      while (run > 1 && !all && screen.At(row, col + run - 1) == shown_[Index(row, col + run - 1)])
        --run;
      MoveTo(out, screen, row, col);
      SetAttr(out, cell.attr);
      // Repeating pays only when it is shorter: a one-byte glyph needs a run of 6 (5 bytes saved
      // against 4 spent), a three-byte glyph a run of 3.
      const std::string_view glyph = kCp437Utf8[cell.ch];
      if (options_.erase_runs && IsBlank(cell.ch) && run >= kMinErasedRun) {
        // The cursor stays where it is.
        AppendCsi(out, run, 'X', true);
      } else if (options_.repeat_runs && run > 1 &&
                 glyph.size() * static_cast<std::size_t>(run - 1) >
                     3 + std::to_string(run - 1).size()) {
        out += glyph;
        AppendCsi(out, run - 1, 'b', true);
        col_ = col + run <= Screen::kCols ? col + run : 0;
      } else {
        // Only this cell was written; the rest of the run is looked at again in the next rounds.
        run = 1;
        out += glyph;
        col_ = col < Screen::kCols ? col + 1 : 0;
      }
      for (int c = col; c < col + run; ++c) shown_[Index(row, c)] = cell;
      col += run;
    }
  }
  valid_ = true;
  if (cursor == CursorShape::Hidden) {
    if (visible_ != false) out += "\x1b[?25l";
    visible_ = false;
    return out;
  }
  // Comes after the painting, which moves the cursor. A column past the right edge is held at the
  // last one.
  MoveTo(out, screen, screen.Row(), std::min(screen.Col(), Screen::kCols));
  if (shape_ != cursor) out += cursor == CursorShape::Underline ? "\x1b[3 q" : "\x1b[1 q";
  shape_ = cursor;
  if (visible_ != true) out += "\x1b[?25h";
  visible_ = true;
  return out;
}

}  // namespace heatsink::bench
