#include "terminal/frame_painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "console/cp437.h"

namespace heatsink {
namespace {

// The background of cells cleared in the terminal's own default colours:
// it matches none of ours, so every such cell is painted.
constexpr std::uint8_t kDefaultBackground = 8;

// A frame that changes at least this many cells may be sent as an erase of
// the rest of the screen followed by what is not blank, when that is
// estimated to be shorter.
constexpr int kManyChanges = 200;
// For the estimate of what a way of painting costs: cells closer than this
// are one run (the gap is written again), and a run starts with a move and
// often a colour change of about this many bytes.
constexpr int kRunGap = 3;
constexpr int kRunStartCost = 5;
// A frame where a sample of cells (every kSampleStep-th, spread over all
// columns) shows at least kNewScreen changed cells is a new screen: an
// erase of all of it is tried first, against about a byte a changed cell.
constexpr int kNewScreen = Screen::kRows * Screen::kCols * 6 / 10;
constexpr int kSampleStep = 7;

// Blank cells show only their background: space, the filler code 0 and the
// no-break space 255 look alike whatever the foreground or blink.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// A cell's four bytes as one number: equal numbers are equal cells.
static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);
// (memcpy rather than std::bit_cast: the web edition's library lacks it.)
std::uint32_t Bits(const Cell& cell) {
  std::uint32_t bits;
  std::memcpy(&bits, &cell, sizeof bits);
  return bits;
}

// Whether the terminal showing `shown` already looks like `want`.
bool LooksSame(const Cell& want, const Cell& shown) {
  if (Bits(want) == Bits(shown)) return true;
  return IsBlank(want.ch) && IsBlank(shown.ch) && shown.attr.bg == want.attr.bg;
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
      const std::size_t start = out.size();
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
  for (int c = col + 1; c <= changes_[static_cast<std::size_t>(row - 1)].last; ++c) {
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

FramePainter::Horizontal FramePainter::AlongRow(const Screen& screen, int row, int from,
                                                int to) const {
  if (from == to) return {Step::kNone, 0};
  // From anywhere on the row: CR, CR then forward, or an absolute column.
  Horizontal best{Step::kAbsolute, CsiLength(to)};
  if (to == 1) {
    best = {Step::kCr, 1};
  } else if (1 + CsiLength(to - 1) <= best.length) {
    best = {Step::kCrForward, 1 + CsiLength(to - 1)};
  }
  if (from == 0) return best;
  if (to > from) {
    if (CsiLength(to - from) <= best.length) best = {Step::kForward, CsiLength(to - from)};
    // Cells that already show what the frame wants may be written again,
    // when the colours in force draw them the same.
    if (!shown_.attr) return best;
    int length = 0;
    for (int c = from; c < to; ++c) {
      const Cell& want = screen.At(row, c);
      const Cell& shown = shown_.cells[Index(row, c)];
      if (!LooksSame(want, shown)) return best;
      if (IsBlank(want.ch)) {
        if (shown_.attr->bg != want.attr.bg) return best;
        ++length;
      } else {
        if (want.attr != *shown_.attr) return best;
        length += static_cast<int>(kCp437Utf8[want.ch].size());
      }
      if (length >= best.length) return best;
    }
    return {Step::kRewrite, length};
  }
  const int back = from - to;
  if (back < CsiLength(back)) {
    if (back < best.length) best = {Step::kBackspaces, back};
  } else if (CsiLength(back) < best.length) {
    best = {Step::kBackward, CsiLength(back)};
  }
  return best;
}

void FramePainter::EmitAlongRow(std::string& out, const Screen& screen, int row, int from, int to,
                                Horizontal how) const {
  switch (how.step) {
    case Step::kNone: break;
    case Step::kCr: out += '\r'; break;
    case Step::kCrForward:
      out += '\r';
      AppendCsi(out, to - 1, 'C');
      break;
    case Step::kAbsolute: AppendCsi(out, to, 'G'); break;
    case Step::kForward: AppendCsi(out, to - from, 'C'); break;
    case Step::kRewrite:
      for (int c = from; c < to; ++c) {
        const std::uint8_t ch = screen.At(row, c).ch;
        out += IsBlank(ch) ? std::string_view(" ") : kCp437Utf8[ch];
      }
      break;
    case Step::kBackspaces: out.append(static_cast<std::size_t>(from - to), '\b'); break;
    case Step::kBackward: AppendCsi(out, from - to, 'D'); break;
  }
}

void FramePainter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (shown_.row == row && shown_.col == col) return;
  const int cup = 3 + (row != 1 || col != 1 ? Digits(row) : 0) + (col != 1 ? 1 + Digits(col) : 0);
  // The vertical part: none, CUU/CUD, or CR LF (which ends in column 1
  // whatever the terminal does with a bare LF).
  enum class Vertical { kCup, kNone, kUpDown, kLines } vertical = Vertical::kCup;
  Horizontal along{};
  int best = cup;
  const int rows = row - shown_.row;
  if (shown_.row == row) {
    const Horizontal h = AlongRow(screen, row, shown_.col, col);
    if (h.length < best) {
      best = h.length;
      vertical = Vertical::kNone;
      along = h;
    }
  } else if (shown_.row != 0) {
    const Horizontal h = AlongRow(screen, row, shown_.col, col);
    if (CsiLength(rows > 0 ? rows : -rows) + h.length < best) {
      best = CsiLength(rows > 0 ? rows : -rows) + h.length;
      vertical = Vertical::kUpDown;
      along = h;
    }
    if (rows > 0 && rows <= 2) {
      const Horizontal from_start = AlongRow(screen, row, 1, col);
      if (2 * rows + from_start.length < best) {
        best = 2 * rows + from_start.length;
        vertical = Vertical::kLines;
        along = from_start;
      }
    }
  }
  switch (vertical) {
    case Vertical::kCup:
      out += "\x1b[";
      if (row != 1 || col != 1) AppendNumber(out, row);
      if (col != 1) {
        out += ';';
        AppendNumber(out, col);
      }
      out += 'H';
      break;
    case Vertical::kNone: EmitAlongRow(out, screen, row, shown_.col, col, along); break;
    case Vertical::kUpDown:
      AppendCsi(out, rows > 0 ? rows : -rows, rows > 0 ? 'B' : 'A');
      EmitAlongRow(out, screen, row, shown_.col, col, along);
      break;
    case Vertical::kLines:
      for (int i = 0; i < rows; ++i) out += "\r\n";
      EmitAlongRow(out, screen, row, 1, col, along);
      break;
  }
  shown_.row = row;
  shown_.col = col;
}

int FramePainter::EraseBlankRun(const Screen& screen, int row, int col, std::string& out,
                                int& written_until) {
  if (!caps_.erases_in_background) return 0;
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
    // The run is written, blank by blank, unless ECH makes it cheaper.
    written_until = end;
    if (!caps_.erases_characters) return 0;
    // Cells at the end of the run that already look right need no erase.
    while (end > col && LooksSame(screen.At(row, end), shown_.cells[Index(row, end)])) --end;
    const int run = end - col + 1;
    // An erase leaves the cursor at the run's start: count the move past it
    // to the row's next change, which written blanks would have saved.
    const int last = changes_[static_cast<std::size_t>(row - 1)].last;
    int next = end + 1;
    while (next <= last && LooksSame(screen.At(row, next), shown_.cells[Index(row, next)])) ++next;
    int cost = CsiLength(run);
    if (next <= last)
      cost += CsiLength(next - col) - std::min(next - end - 1, CsiLength(next - end - 1));
    if (cost >= run) return 0;
    MoveTo(out, screen, row, col);
    SetBlankAttr(out, screen, row, col);
    AppendCsi(out, run, 'X');
  }
  for (int c = col; c <= end; ++c) shown_.cells[Index(row, c)] = Cell{' ', *shown_.attr};
  return end;
}

int FramePainter::TailStart(const Screen& screen) {
  if (tail_start_ >= 0) return tail_start_;
  const int bg = screen.At(Screen::kRows, Screen::kCols).attr.bg;
  int start = kCells;
  while (start > 0) {
    const Cell& cell = screen.At((start - 1) / Screen::kCols + 1, (start - 1) % Screen::kCols + 1);
    if (!IsBlank(cell.ch) || cell.attr.bg != bg) break;
    --start;
  }
  tail_start_ = start;
  return start;
}

bool FramePainter::EraseScreenTail(const Screen& screen, int row, int col, std::string& out) {
  if (!ErasesToScreenEnd()) return false;
  const int at = static_cast<int>(Index(row, col));
  if (at < TailStart(screen)) return false;
  // Worth it only when more than a few cells of the tail need painting.
  int changed = 0;
  for (int c = col; c <= changes_[static_cast<std::size_t>(row - 1)].last; ++c)
    changed += !LooksSame(screen.At(row, c), shown_.cells[Index(row, c)]);
  for (int r = row + 1; r <= Screen::kRows; ++r)
    changed += changes_[static_cast<std::size_t>(r - 1)].count;
  if (changed <= 3) return false;
  MoveTo(out, screen, row, col);
  SetBlankAttr(out, screen, row, col);
  out += "\x1b[J";
  for (int i = at; i < kCells; ++i)
    shown_.cells[static_cast<std::size_t>(i)] = Cell{' ', *shown_.attr};
  return true;
}

int FramePainter::FindChanges(const Screen& screen) {
  int total = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    RowChanges changes;
    // Most rows of most frames are unchanged to the byte (and equal bytes
    // are equal cells; unequal ones are looked at cell by cell).
    const Cell* want = &screen.At(row, 1);
    const Cell* shown = &shown_.cells[Index(row, 1)];
    if (std::memcmp(want, shown, sizeof(Cell) * Screen::kCols) != 0) {
      bool after_blank = true;
      for (int col = 1; col <= Screen::kCols; ++col) {
        // What any erase would leave to paint: the text, run by run.
        const bool blank = IsBlank(want[col - 1].ch);
        changes.text += !blank;
        changes.text_runs += after_blank & !blank;
        after_blank = blank;
        if (LooksSame(want[col - 1], shown[col - 1])) continue;
        if (col > changes.last + kRunGap) ++changes.runs;
        changes.first = std::min(changes.first, col);
        changes.last = col;
        ++changes.count;
      }
    }
    changes_[static_cast<std::size_t>(row - 1)] = changes;
    total += changes.count;
  }
  return total;
}

void FramePainter::CountBlanks(const Screen& screen, int from_row) {
  // Run by run, not cell by cell: this looks at every cell of a new screen.
  for (int row = from_row; row <= Screen::kRows; ++row) {
    RowChanges& changes = changes_[static_cast<std::size_t>(row - 1)];
    const Cell* cells = &screen.At(row, 1);
    int col = 0;
    // Runs of cells an erase leaves to paint start at the row's start when
    // it is not blank, and after every run of blanks that is followed by
    // something else.
    changes.erase_runs = IsBlank(cells[0].ch) ? 0 : 1;
    while (col < Screen::kCols) {
      const int start = col;
      if (IsBlank(cells[col].ch)) {
        const std::uint8_t bg = cells[col].attr.bg;
        while (col < Screen::kCols && IsBlank(cells[col].ch) && cells[col].attr.bg == bg) ++col;
        changes.blanks[bg] = static_cast<std::uint8_t>(changes.blanks[bg] + (col - start));
        changes.erase_runs += col < Screen::kCols;
      } else {
        while (col < Screen::kCols && !IsBlank(cells[col].ch)) ++col;
      }
    }
  }
}

int FramePainter::SampledChanges(const Screen& screen) const {
  int changed = 0;
  for (int i = 0; i < kCells; i += kSampleStep)
    changed += !LooksSame(screen.At(i / Screen::kCols + 1, i % Screen::kCols + 1),
                          shown_.cells[static_cast<std::size_t>(i)]);
  return changed * kSampleStep;
}

int FramePainter::ChangesCost() const {
  int cost = 0;
  for (const RowChanges& row : changes_) cost += row.count + kRunStartCost * row.runs;
  return cost;
}

int FramePainter::EraseCost(int from_row, int bg) const {
  int cost = 10;  // the move, the colours and the erase
  for (int row = from_row; row <= Screen::kRows; ++row) {
    const RowChanges& changes = changes_[static_cast<std::size_t>(row - 1)];
    cost += Screen::kCols - changes.blanks[static_cast<std::size_t>(bg)] +
            kRunStartCost * changes.erase_runs;
  }
  return cost;
}

int FramePainter::CommonestBlank(int from_row) const {
  std::array<int, 8> blanks{};
  for (int row = from_row; row <= Screen::kRows; ++row)
    for (std::size_t b = 0; b < 8; ++b)
      blanks[b] += changes_[static_cast<std::size_t>(row - 1)].blanks[b];
  return static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

void FramePainter::PaintChanges(const Screen& screen, std::string& out) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    const RowChanges& changes = changes_[static_cast<std::size_t>(row - 1)];
    int written_until = 0;  // blanks up to here are written, not erased
    for (int col = changes.first; col <= changes.last; ++col) {
      const Cell& want = screen.At(row, col);
      if (LooksSame(want, shown_.cells[Index(row, col)])) continue;
      if (IsBlank(want.ch) && col > written_until) {
        // Where the rest of the screen is blank in one background, one ED may do.
        if (EraseScreenTail(screen, row, col, out)) return;
        if (const int end = EraseBlankRun(screen, row, col, out, written_until); end != 0) {
          col = end;
          continue;
        }
      }
      // Most writes follow the one before in the same colours: those checks
      // stay here, out of the calls.
      if (shown_.row != row || shown_.col != col) MoveTo(out, screen, row, col);
      if (IsBlank(want.ch)) {
        if (!shown_.attr || shown_.attr->bg != want.attr.bg) SetBlankAttr(out, screen, row, col);
        out += ' ';
        shown_.cells[Index(row, col)] = Cell{' ', *shown_.attr};
      } else {
        if (!shown_.attr || !(*shown_.attr == want.attr)) SetAttr(out, want.attr);
        out += kCp437Utf8[want.ch];
        shown_.cells[Index(row, col)] = want;
      }
      // After column 80 the terminal holds its own pending wrap (or, wider
      // than 80, stands in column 81); the next write must move first, or a
      // write at the bottom right would scroll the window.
      shown_.col = col < Screen::kCols ? col + 1 : 0;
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
  for (int r = row; r <= Screen::kRows; ++r) {
    RowChanges& changes = changes_[static_cast<std::size_t>(r - 1)];
    changes.count = Screen::kCols - changes.blanks[static_cast<std::size_t>(bg)];
    // A row all blank in that background is done.
    changes.first = changes.count > 0 ? 1 : Screen::kCols + 1;
    changes.last = changes.count > 0 ? Screen::kCols : 0;
  }
  PaintChanges(screen, out);
}

std::string FramePainter::Paint(const Screen& screen, CursorShape cursor) {
  std::string out;
  const bool whole_erase = ErasesToScreenEnd();
  BeginFrame(whole_erase, out);
  if (!whole_erase || !PaintNewScreen(screen, out)) PaintChangedRows(screen, whole_erase, out);
  Finish(screen, cursor, out);
  return out;
}

void FramePainter::BeginFrame(bool whole_erase, std::string& out) {
  if (!valid_) {
    out += "\x1b[?25l";
    visible_ = false;
  }
  tail_start_ = -1;
  if (!valid_ && !whole_erase) {
    // The clear uses the default colours: a coloured clear would flood the
    // whole window, not just the 80x25 area.
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.attr.reset();
    shown_.row = 1;
    shown_.col = 1;
    shown_.cells.fill(Cell{' ', Attr{7, kDefaultBackground, false}});
  }
}

bool FramePainter::PaintNewScreen(const Screen& screen, std::string& out) {
  int sampled_changes = 0;  // cells that look different, as estimated from a sample
  if (valid_ && (sampled_changes = SampledChanges(screen)) < kNewScreen) return false;
  // The window is the 80x25 area and nearly all of it changes: erasing it
  // in its commonest blank and painting the rest is the cheaper way,
  // when an exact count says so; no map of the changes is needed.
  changes_.fill(RowChanges{});
  CountBlanks(screen, 1);
  const int bg = CommonestBlank(1);
  if (valid_ && EraseCost(1, bg) >= sampled_changes) return false;
  out.reserve(2048);
  if (!valid_) shown_.row = 0;
  PaintAfterErase(screen, 1, bg, out);
  return true;
}

void FramePainter::PaintChangedRows(const Screen& screen, bool whole_erase, std::string& out) {
  const int changed = FindChanges(screen);
  out.reserve(static_cast<std::size_t>(64 + 3 * changed));
  if (changed < kManyChanges || !whole_erase) {
    PaintChanges(screen, out);
    return;
  }
  // Either the changes alone, or an erase from the first changed row on
  // in the commonest blank there and then what is not that blank.
  int first_row = 1;
  while (changes_[static_cast<std::size_t>(first_row - 1)].count == 0) ++first_row;
  // The estimates decide: painting both ways to compare would cost as
  // much time again, for a few bytes. The text alone may already show
  // that no erase can be cheaper, without counting the blanks.
  const int by_changes = ChangesCost();
  int at_least = 10;
  for (int r = first_row; r <= Screen::kRows; ++r) {
    const RowChanges& changes = changes_[static_cast<std::size_t>(r - 1)];
    at_least += changes.text + kRunStartCost * changes.text_runs;
  }
  if (at_least >= by_changes) {
    PaintChanges(screen, out);
    return;
  }
  CountBlanks(screen, first_row);
  const int bg = CommonestBlank(first_row);
  if (EraseCost(first_row, bg) < by_changes) {
    PaintAfterErase(screen, first_row, bg, out);
  } else {
    PaintChanges(screen, out);
  }
}

void FramePainter::Finish(const Screen& screen, CursorShape cursor, std::string& out) {
  valid_ = true;
  painted_ = true;
  if (cursor == CursorShape::Hidden) {
    if (visible_ != false) out += "\x1b[?25l";
    visible_ = false;
    return;
  }
  // In the pending-wrap state the cursor shows on column 80.
  MoveTo(out, screen, screen.Row(), std::min(screen.Col(), Screen::kCols));
  if (shape_ != cursor) out += ShapeSequence(dialect_, cursor);
  shape_ = cursor;
  if (visible_ != true) out += "\x1b[?25h";
  visible_ = true;
}

}  // namespace heatsink
