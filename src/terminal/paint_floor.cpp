#include "terminal/paint_floor.h"

#include <algorithm>
#include <cstdlib>

namespace heatsink::paint_floor {
namespace {

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CSI n final, with n left out where it is 1.
int CsiLength(int n) { return 3 + (n != 1 ? Digits(n) : 0); }

int CupLength(int row, int col) {
  return 3 + (row != 1 || col != 1 ? Digits(row) : 0) + (col != 1 ? 1 + Digits(col) : 0);
}

// Along a row from `from` (0: not known) to `to`: an absolute column, CR
// (and forward), forward or back, backspaces, or the cells between written
// again, a byte each at least.
int Along(int from, int to) {
  if (from == to) return 0;
  int best = std::min(CsiLength(to), to == 1 ? 1 : 1 + CsiLength(to - 1));
  if (from == 0) return best;
  const int distance = std::abs(to - from);
  return std::min({best, distance, CsiLength(distance)});
}

}  // namespace

int Move(int row, int col, int to_row, int to_col) {
  if (row == to_row && col == to_col && col != 0) return 0;
  int best = CupLength(to_row, to_col);
  if (row == 0) return best;
  if (row == to_row) return std::min(best, Along(col, to_col));
  const int rows = to_row - row;
  best = std::min(best, CsiLength(std::abs(rows)) + Along(col, to_col));
  if (rows > 0 && rows <= 2) {
    best = std::min(best, 2 * rows + Along(1, to_col));              // line ends
    if (col != 0) best = std::min(best, rows + Along(col, to_col));  // bare line feeds
  }
  return best;
}

int MoveFrom(const End& end, int row, int to_row, int to_col) {
  int best = Move(row, end.col, to_row, to_col);
  if (end.other_col >= 0) best = std::min(best, Move(row, end.other_col, to_row, to_col));
  return best;
}

int ColourChange(const Attr& from, bool from_blank, const Attr& to, bool to_blank) {
  // CSI, the numbers and their separators, m: CSI 4x m at least.
  if (from_blank || to_blank) return from.bg != to.bg ? 5 : 0;
  const int fg = from.fg != to.fg;
  const int bg = from.bg != to.bg;
  const int blink = from.blink != to.blink;
  const int numbers = fg + bg + blink;
  return numbers == 0 ? 0 : 2 + 2 * fg + 2 * bg + blink + numbers;
}

int Between(const Span& before, int row_before, const Span& after, int row_after) {
  return MoveFrom(before.end, row_before, row_after, after.first) +
         ColourChange(before.last_attr, before.last_blank, after.first_attr, after.first_blank);
}

void RowWalk::Add(const Piece& piece) {
  int first = piece.first;
  int last = piece.last;
  if (paints_ == Paints::kChangedColumns) {
    if (piece.changed_first == 0) return;
    first = piece.changed_first;
    last = piece.changed_last;
  }
  if (span_.first == 0) {
    span_.first = first;
    span_.first_attr = piece.attr;
    span_.first_blank = piece.blank;
  } else {
    const End& end = span_.end;
    span_.bytes += std::min(Along(end.col, first), end.other_col >= 0 ? Along(end.other_col, first)
                                                                      : Along(end.col, first)) +
                   ColourChange(span_.last_attr, span_.last_blank, piece.attr, piece.blank);
  }
  // Blanks go as spaces, an ECH or (to the row's end) an EL, whichever is
  // shortest; changed blanks here and there in a run, a byte at least.
  const int cells = last - first + 1;
  if (paints_ == Paints::kChangedColumns) {
    // Changed blanks go as spaces (a byte each at least), an ECH from the
    // first to the last, or an EL where that is the row's end.
    span_.bytes += piece.blank ? std::min({piece.changed_cells, CsiLength(cells),
                                           piece.last == Screen::kCols ? 3 : cells})
                               : piece.changed_bytes;
  } else if (piece.blank) {
    span_.bytes += std::min({cells, CsiLength(cells), last == Screen::kCols ? 3 : cells});
  } else {
    span_.bytes += piece.bytes;
  }
  span_.end.col = last < Screen::kCols ? last + 1 : 0;
  span_.end.other_col = piece.blank ? first : -1;
  span_.last_attr = piece.attr;
  span_.last_blank = piece.blank;
}

}  // namespace heatsink::paint_floor
