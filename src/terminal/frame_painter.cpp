#include "terminal/frame_painter.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace heatsink {
namespace {

// The background of cells cleared in the terminal's own default colours:
// it matches none of ours, so every such cell is painted.
constexpr std::uint8_t kDefaultBackground = 8;

// A frame that changes at least this many cells is also tried as an erase of
// the screen followed by what is not blank, and the shorter is sent.
constexpr int kManyChanges = 200;

// Blank cells show only their background: space, the filler code 0 and the
// no-break space 255 look alike whatever the foreground or blink.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Whether the terminal showing `shown` already looks like `want`.
bool LooksSame(const Cell& want, const Cell& shown) {
  if (IsBlank(want.ch)) return IsBlank(shown.ch) && shown.attr.bg == want.attr.bg;
  return want == shown;
}

std::size_t Index(int row, int col) {
  return static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 1));
}

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void AppendNumber(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

// CSI n final, with n left out where it is 1 (the default).
void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}

int CsiLength(int n) { return 3 + (n != 1 ? Digits(n) : 0); }

std::string_view ShapeSequence(CursorDialect dialect, CursorShape shape) {
  // No DECSCUSR shape is half a cell high; the blinking block is the nearest,
  // and still tells insert mode from the underline of overwrite mode.
  if (dialect == CursorDialect::kLinuxConsole)
    return shape == CursorShape::Underline ? "\x1b[?2c" : "\x1b[?4c";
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

std::string_view ResetSequence(CursorDialect dialect) {
  return dialect == CursorDialect::kLinuxConsole ? "\x1b[0m\x1b[?0c\x1b[?25h"
                                                 : "\x1b[0m\x1b[0 q\x1b[?25h";
}

void FramePainter::Invalidate() {
  valid_ = false;
  shown_.attr.reset();
  shown_.row = 0;
  shown_.col = 0;
  visible_.reset();
  shape_.reset();
}

void FramePainter::SetWindowSize(int cols, int rows) {
  window_cols_ = cols;
  window_rows_ = rows;
}

void FramePainter::SetAttr(std::string& out, Attr attr) {
  const std::optional<Attr>& now = shown_.attr;
  if (now == attr) return;
  out += "\x1b[";
  if (!now) {
    out += attr.blink ? "0;5;" : "0;";
    AppendNumber(out, ForegroundCode(attr.fg));
    out += ';';
    AppendNumber(out, BackgroundCode(attr.bg));
  } else {
    // Blink off alone is 25; with other changes a fresh start is as short.
    const bool blink_off = now->blink && !attr.blink;
    const int changes = (attr.fg != now->fg) + (attr.bg != now->bg);
    if (blink_off && changes == 2) {
      out += "0;";
      AppendNumber(out, ForegroundCode(attr.fg));
      out += ';';
      AppendNumber(out, BackgroundCode(attr.bg));
    } else {
      std::size_t start = out.size();
      if (blink_off) out += ";25";
      if (attr.blink && !now->blink) out += ";5";
      if (attr.fg != now->fg) {
        out += ';';
        AppendNumber(out, ForegroundCode(attr.fg));
      }
      if (attr.bg != now->bg) {
        out += ';';
        AppendNumber(out, BackgroundCode(attr.bg));
      }
      out.erase(start, 1);
    }
  }
  out += 'm';
  shown_.attr = attr;
}

void FramePainter::SetBlankAttr(std::string& out, const Screen& screen, int row, int col) {
  const int bg = screen.At(row, col).attr.bg;
  if (shown_.attr && shown_.attr->bg == bg) return;
  // The next cell to be written on this row sets the foreground, if it has
  // the same background: one colour change instead of two.
  for (int c = col + 1; c <= Screen::kCols; ++c) {
    const Cell& next = screen.At(row, c);
    if (LooksSame(next, shown_.cells[Index(row, c)])) continue;
    if (IsBlank(next.ch)) {
      if (next.attr.bg == bg) continue;
      break;
    }
    if (next.attr.bg == bg) {
      SetAttr(out, next.attr);
      return;
    }
    break;
  }
  Attr attr = shown_.attr.value_or(screen.At(row, col).attr);
  attr.bg = static_cast<std::uint8_t>(bg);
  SetAttr(out, attr);
}

void FramePainter::AlongRow(std::string& move, const Screen& screen, int row, int from,
                            int to) const {
  if (from == to) return;
  // From anywhere on the row: CR, CR then forward, or an absolute column.
  std::string best;
  if (to == 1) {
    best = "\r";
  } else if (CsiLength(to - 1) + 1 <= CsiLength(to)) {
    best = "\r";
    AppendCsi(best, to - 1, 'C');
  } else {
    AppendCsi(best, to, 'G');
  }
  if (from != 0 && to > from) {
    std::string forward;
    AppendCsi(forward, to - from, 'C');
    if (forward.size() <= best.size()) best = forward;
    // Cells that already show what the frame wants may be written again,
    // when the colours in force draw them the same.
    std::string rewrite;
    bool can = shown_.attr.has_value();
    for (int c = from; can && c < to && rewrite.size() < best.size(); ++c) {
      const Cell& want = screen.At(row, c);
      const Cell& shown = shown_.cells[Index(row, c)];
      if (!LooksSame(want, shown)) {
        can = false;
      } else if (IsBlank(want.ch)) {
        can = shown_.attr->bg == want.attr.bg;
        rewrite += ' ';
      } else {
        can = want.attr == *shown_.attr;
        rewrite += kCp437Utf8[want.ch];
      }
    }
    if (can && rewrite.size() < best.size()) best = rewrite;
  } else if (from != 0 && to < from) {
    const int back = from - to;
    if (back < CsiLength(back)) {
      std::string backspaces(static_cast<std::size_t>(back), '\b');
      if (backspaces.size() < best.size()) best = backspaces;
    } else {
      std::string backward;
      AppendCsi(backward, back, 'D');
      if (backward.size() < best.size()) best = backward;
    }
  }
  move += best;
}

void FramePainter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (shown_.row == row && shown_.col == col) return;
  std::string best = "\x1b[";
  if (row != 1 || col != 1) AppendNumber(best, row);
  if (col != 1) {
    best += ';';
    AppendNumber(best, col);
  }
  best += 'H';
  auto consider = [&best](const std::string& move) {
    if (move.size() < best.size()) best = move;
  };
  if (shown_.row == row) {
    std::string move;
    AlongRow(move, screen, row, shown_.col, col);
    consider(move);
  } else if (shown_.row != 0) {
    const int rows = row - shown_.row;
    std::string vertical;
    AppendCsi(vertical, rows > 0 ? rows : -rows, rows > 0 ? 'B' : 'A');
    AlongRow(vertical, screen, row, shown_.col, col);
    consider(vertical);
    // CR LF ends in column 1 whatever the terminal does with a bare LF.
    if (rows > 0 && rows <= 2) {
      std::string lines;
      for (int i = 0; i < rows; ++i) lines += "\r\n";
      AlongRow(lines, screen, row, 1, col);
      consider(lines);
    }
  }
  out += best;
  shown_.row = row;
  shown_.col = col;
}

void FramePainter::Write(std::string& out, const Cell& cell, int row, int col) {
  Cell& shown = shown_.cells[Index(row, col)];
  if (IsBlank(cell.ch)) {
    out += ' ';
    shown = Cell{' ', *shown_.attr};
  } else {
    out += kCp437Utf8[cell.ch];
    shown = cell;
  }
  // After column 80 the terminal holds its own pending wrap (or, wider than
  // 80, stands in column 81); the next write must move first, or a write at
  // the bottom right would scroll the window.
  shown_.col = col < Screen::kCols ? col + 1 : 0;
}

int FramePainter::EraseBlankRun(const Screen& screen, int row, int col, std::string& out) {
  const int bg = screen.At(row, col).attr.bg;
  int end = col;
  while (end < Screen::kCols && IsBlank(screen.At(row, end + 1).ch) &&
         screen.At(row, end + 1).attr.bg == bg)
    ++end;
  if (end == Screen::kCols && ErasesToRowEnd() && end - col + 1 > 3) {
    MoveTo(out, screen, row, col);
    SetBlankAttr(out, screen, row, col);
    out += "\x1b[K";
  } else {
    if (!caps_.erases_in_background || !caps_.erases_characters) return 0;
    // Cells at the end of the run that already look right need no erase.
    while (end > col && LooksSame(screen.At(row, end), shown_.cells[Index(row, end)])) --end;
    const int run = end - col + 1;
    // An erase leaves the cursor at the run's start: count the move past it
    // to the row's next change, which written blanks would have saved.
    int next = end + 1;
    while (next <= Screen::kCols && LooksSame(screen.At(row, next), shown_.cells[Index(row, next)]))
      ++next;
    int cost = CsiLength(run);
    if (next <= Screen::kCols)
      cost += CsiLength(next - col) - std::min(next - end - 1, CsiLength(next - end - 1));
    if (cost >= run) return 0;
    MoveTo(out, screen, row, col);
    SetBlankAttr(out, screen, row, col);
    AppendCsi(out, run, 'X');
  }
  for (int c = col; c <= end; ++c) shown_.cells[Index(row, c)] = Cell{' ', *shown_.attr};
  return end;
}

bool FramePainter::EraseScreenTail(const Screen& screen, int row, int col, int tail_start,
                                   std::string& out) {
  const int at = static_cast<int>(Index(row, col));
  if (at < tail_start) return false;
  // Worth it only when more than a few cells of the tail need painting.
  int changed = 0;
  for (int i = at; i < kCells && changed <= 3; ++i) {
    const int r = i / Screen::kCols + 1;
    const int c = i % Screen::kCols + 1;
    changed += !LooksSame(screen.At(r, c), shown_.cells[static_cast<std::size_t>(i)]);
  }
  if (changed <= 3) return false;
  MoveTo(out, screen, row, col);
  SetBlankAttr(out, screen, row, col);
  out += "\x1b[J";
  for (int i = at; i < kCells; ++i)
    shown_.cells[static_cast<std::size_t>(i)] = Cell{' ', *shown_.attr};
  return true;
}

void FramePainter::PaintChanges(const Screen& screen, std::string& out) {
  // Where the screen ends in blanks of one background, one ED may do.
  int tail_start = kCells;
  if (ErasesToScreenEnd()) {
    const int bg = screen.At(Screen::kRows, Screen::kCols).attr.bg;
    while (tail_start > 0) {
      const Cell& cell =
          screen.At((tail_start - 1) / Screen::kCols + 1, (tail_start - 1) % Screen::kCols + 1);
      if (!IsBlank(cell.ch) || cell.attr.bg != bg) break;
      --tail_start;
    }
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& want = screen.At(row, col);
      if (LooksSame(want, shown_.cells[Index(row, col)])) continue;
      if (IsBlank(want.ch)) {
        if (EraseScreenTail(screen, row, col, tail_start, out)) return;
        if (const int end = EraseBlankRun(screen, row, col, out); end != 0) {
          col = end;
          continue;
        }
      }
      MoveTo(out, screen, row, col);
      if (IsBlank(want.ch)) {
        SetBlankAttr(out, screen, row, col);
      } else {
        SetAttr(out, want.attr);
      }
      Write(out, want, row, col);
    }
  }
}

void FramePainter::PaintAfterErase(const Screen& screen, int row, int bg, std::string& out) {
  MoveTo(out, screen, row, 1);
  // The erase's colours: those of the first text on that background, so
  // that its colour change is not needed.
  std::optional<Attr> attr;
  for (int i = static_cast<int>(Index(row, 1)); i < kCells; ++i) {
    const Cell& cell = screen.At(i / Screen::kCols + 1, i % Screen::kCols + 1);
    if (cell.attr.bg != bg) continue;
    if (!attr) attr = cell.attr;
    if (!IsBlank(cell.ch)) {
      attr = cell.attr;
      break;
    }
  }
  SetAttr(out, attr.value_or(Attr{7, static_cast<std::uint8_t>(bg), false}));
  out += "\x1b[J";
  for (int i = static_cast<int>(Index(row, 1)); i < kCells; ++i)
    shown_.cells[static_cast<std::size_t>(i)] = Cell{' ', *shown_.attr};
  PaintChanges(screen, out);
}

std::string FramePainter::Paint(const Screen& screen, CursorShape cursor) {
  std::string out;
  out.reserve(1024);
  if (!valid_) {
    out += "\x1b[?25l";
    visible_ = false;
  }
  const bool whole_erase = ErasesToScreenEnd();
  if (!valid_ && !whole_erase) {
    // The clear uses the default colours: a coloured clear would flood the
    // whole window, not just the 80x25 area.
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.attr.reset();
    shown_.row = 1;
    shown_.col = 1;
    shown_.cells.fill(Cell{' ', Attr{7, kDefaultBackground, false}});
  }
  if (!valid_ && whole_erase) {
    // The window is the 80x25 area: it is erased in its commonest background.
    std::array<int, 8> count{};
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) ++count[screen.At(r, c).attr.bg];
    const int bg = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    shown_.row = 0;
    PaintAfterErase(screen, 1, bg, out);
  } else {
    int changed = 0;
    int first_row = 0;
    std::array<int, 8> blanks{};
    if (whole_erase) {
      for (int r = 1; r <= Screen::kRows; ++r) {
        for (int c = 1; c <= Screen::kCols; ++c) {
          const Cell& cell = screen.At(r, c);
          if (LooksSame(cell, shown_.cells[Index(r, c)])) continue;
          ++changed;
          if (first_row == 0) first_row = r;
          if (IsBlank(cell.ch)) ++blanks[cell.attr.bg];
        }
      }
    }
    if (changed >= kManyChanges) {
      // Try both: the changes alone, and an erase from the first changed
      // row on in the commonest background of the changed blanks.
      const Shown before = shown_;
      std::string changes;
      PaintChanges(screen, changes);
      const Shown after_changes = shown_;
      shown_ = before;
      const int bg =
          static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
      std::string erased;
      PaintAfterErase(screen, first_row, bg, erased);
      if (changes.size() <= erased.size()) {
        shown_ = after_changes;
        out += changes;
      } else {
        out += erased;
      }
    } else {
      PaintChanges(screen, out);
    }
  }
  valid_ = true;
  painted_ = true;

  if (cursor == CursorShape::Hidden) {
    if (visible_ != false) out += "\x1b[?25l";
    visible_ = false;
    return out;
  }
  // In the pending-wrap state the cursor shows on column 80.
  MoveTo(out, screen, screen.Row(), std::min(screen.Col(), Screen::kCols));
  if (shape_ != cursor) out += ShapeSequence(dialect_, cursor);
  shape_ = cursor;
  if (visible_ != true) out += "\x1b[?25h";
  visible_ = true;
  return out;
}

}  // namespace heatsink
