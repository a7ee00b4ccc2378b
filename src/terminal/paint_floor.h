// Lower bounds of the bytes the frame painter sends: what any way of painting
// a row must send at least, so that the painter paints to the byte only the
// ways that may be the cheapest.
#pragma once

#include <cstddef>

#include "console/screen.h"

namespace heatsink::paint_floor {

// A run of glyphs in one colour, or of blanks in one background, on one row.
struct Piece {
  Attr attr;
  int first = 1;  // its columns
  int last = 1;
  int bytes = 0;  // the glyphs' UTF-8 bytes; 1 for blanks
  bool blank = false;
  // The first and last column that look different from what the terminal
  // shows (0: none), and the bytes of those glyphs (1 for blanks).
  int changed_first = 0;
  int changed_last = 0;
  int changed_bytes = 0;
  int changed_cells = 0;
};

// Where the cursor may stand after the last piece painted: after a glyph
// the column behind it (0 after column 80: the pending wrap); after blanks,
// their first column too, as an erase leaves the cursor where it began.
struct End {
  int col = 0;
  int other_col = -1;  // -1: no other place
};

// The part of a row that one way paints, bounded from below.
struct Span {
  int bytes = 0;  // within the row: the pieces, moves and colour changes between them
  int first = 0;  // the first painted column; 0: nothing painted
  Attr first_attr{};
  bool first_blank = false;
  End end{};
  Attr last_attr{};
  bool last_blank = false;
};

// The least bytes of a move from (row, col) to (to_row, to_col); row 0 is
// not known, col 0 not known or the pending wrap.
int Move(int row, int col, int to_row, int to_col);
// The least bytes of a move from a span's end on row `row`.
int MoveFrom(const End& end, int row, int to_row, int to_col);
// The least bytes of the SGR between two cells painted one after the
// other; a blank shows only its background.
int ColourChange(const Attr& from, bool from_blank, const Attr& to, bool to_blank);
// The least bytes from the end of `before` on row_before to the start of
// `after` on row_after.
int Between(const Span& before, int row_before, const Span& after, int row_after);

// What painting the pieces of one row costs at least: all of them (after
// an erase, the ones not erased), or their changed columns only.
enum class Paints { kWhole, kChangedColumns };
class RowWalk {
 public:
  explicit RowWalk(Paints paints) : paints_(paints) {}
  void Add(const Piece& piece);
  const Span& span() const { return span_; }

 private:
  Paints paints_;
  Span span_;
};

}  // namespace heatsink::paint_floor
