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

// How many erases a frame is painted with, to the byte, besides the two it
// is held to (the changes alone, the likeliest erase from the first changed
// row), at most: where their least lengths allow, the likeliest others.
constexpr std::size_t kMostOthersTried = 1;
// Frames that change fewer cells are painted as changes before anything
// else is looked at (typing, a prompt): often nothing else can be cheaper.
constexpr int kFewChanges = 200;
constexpr int kEraseBytes = 3;  // CSI J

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

// Bright foregrounds use 90-97, not bold, which some terminals draw thicker.
int ForegroundCode(int fg) {
  return fg < 8 ? 30 + kAnsiOfPc[static_cast<std::size_t>(fg)]
                : 90 + kAnsiOfPc[static_cast<std::size_t>(fg - 8)];
}
int BackgroundCode(int bg) { return 40 + kAnsiOfPc[static_cast<std::size_t>(bg)]; }

// The SGR numbers of a PC colour as foreground (base 38) or background (48).
void AppendColour(std::string& out, ColourMode mode, int base, int colour) {
  switch (mode) {
    case ColourMode::kAnsi16:
      AppendNumber(out, base == 38 ? ForegroundCode(colour) : BackgroundCode(colour));
      break;
    case ColourMode::kIndexed256:
      AppendNumber(out, base);
      out += ";5;";
      AppendNumber(out, kNearestXterm256[static_cast<std::size_t>(colour)]);
      break;
    case ColourMode::kDirect: {
      const Rgb& rgb = kPcPalette[static_cast<std::size_t>(colour)];
      AppendNumber(out, base);
      out += ";2;";
      AppendNumber(out, rgb.r);
      out += ';';
      AppendNumber(out, rgb.g);
      out += ';';
      AppendNumber(out, rgb.b);
      break;
    }
  }
}

}  // namespace

std::string_view ResetSequence(CursorDialect dialect) {
  return dialect == CursorDialect::kLinuxConsole ? "\x1b[0m\x1b[?0c\x1b[?25h"
                                                 : "\x1b[0m\x1b[0 q\x1b[?25h";
}

void FramePainter::Invalidate() {
  valid_ = false;
  shown_.attr.reset();
  shown_.line_drawing.reset();
  cursor_colour_.reset();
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
    AppendColour(out, caps_.colours, 38, attr.fg);
    out += ';';
    AppendColour(out, caps_.colours, 48, attr.bg);
  } else {
    // Blink off alone is 25; with other changes a fresh start is as short.
    const bool blink_off = now->blink && !attr.blink;
    const int changes = (attr.fg != now->fg) + (attr.bg != now->bg);
    if (blink_off && changes == 2) {
      out += "0;";
      AppendColour(out, caps_.colours, 38, attr.fg);
      out += ';';
      AppendColour(out, caps_.colours, 48, attr.bg);
    } else {
      const std::size_t start = out.size();
      if (blink_off) out += ";25";
      if (attr.blink && !now->blink) out += ";5";
      if (attr.fg != now->fg) {
        out += ';';
        AppendColour(out, caps_.colours, 38, attr.fg);
      }
      if (attr.bg != now->bg) {
        out += ';';
        AppendColour(out, caps_.colours, 48, attr.bg);
      }
      out.erase(start, 1);
    }
  }
  out += 'm';
  shown_.attr = attr;
}

void FramePainter::SetLineDrawing(std::string& out, bool on) {
  if (shown_.line_drawing == on) return;
  out += on ? glyphs_.EnterLineDrawing() : glyphs_.ExitLineDrawing();
  shown_.line_drawing = on;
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
        // Written again only in the character set in force.
        if (glyphs_.UsesLineDrawing() && shown_.line_drawing != glyphs_.InLineDrawing(want.ch))
          return best;
        length += static_cast<int>(glyphs_.Bytes(want.ch).size());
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
        out += IsBlank(ch) ? std::string_view(" ") : glyphs_.Bytes(ch);
      }
      break;
    case Step::kBackspaces: out.append(static_cast<std::size_t>(from - to), '\b'); break;
    case Step::kBackward: AppendCsi(out, from - to, 'D'); break;
  }
}

void FramePainter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (shown_.row == row && shown_.col == col) return;
  EmitMove(out, screen, row, col, CheapestMove(screen, row, col));
  shown_.row = row;
  shown_.col = col;
}

FramePainter::Move FramePainter::CheapestMove(const Screen& screen, int row, int col) const {
  const int cup = 3 + (row != 1 || col != 1 ? Digits(row) : 0) + (col != 1 ? 1 + Digits(col) : 0);
  Move best{Vertical::kCup, {}, cup};
  const auto consider = [&best](Vertical vertical, int length, Horizontal along) {
    if (length < best.length) best = {vertical, along, length};
  };
  const int rows = row - shown_.row;
  if (shown_.row == row) {
    const Horizontal h = AlongRow(screen, row, shown_.col, col);
    consider(Vertical::kNone, h.length, h);
  } else if (shown_.row != 0) {
    const Horizontal h = AlongRow(screen, row, shown_.col, col);
    consider(Vertical::kUpDown, CsiLength(rows > 0 ? rows : -rows) + h.length, h);
    if (rows > 0 && rows <= 2) {
      const Horizontal from_start = AlongRow(screen, row, 1, col);
      consider(Vertical::kLineEnds, 2 * rows + from_start.length, from_start);
    }
    // Not from the pending wrap: terminals differ in what an LF does there.
    if (raw_output_ && rows > 0 && rows <= 2 && shown_.col != 0)
      consider(Vertical::kLineFeeds, rows + h.length, h);
  }
  return best;
}

void FramePainter::EmitMove(std::string& out, const Screen& screen, int row, int col,
                            const Move& move) const {
  const int rows = row - shown_.row;
  switch (move.vertical) {
    case Vertical::kCup:
      out += "\x1b[";
      if (row != 1 || col != 1) AppendNumber(out, row);
      if (col != 1) {
        out += ';';
        AppendNumber(out, col);
      }
      out += 'H';
      break;
    case Vertical::kNone: EmitAlongRow(out, screen, row, shown_.col, col, move.along); break;
    case Vertical::kUpDown:
      AppendCsi(out, rows > 0 ? rows : -rows, rows > 0 ? 'B' : 'A');
      EmitAlongRow(out, screen, row, shown_.col, col, move.along);
      break;
    case Vertical::kLineEnds:
      for (int i = 0; i < rows; ++i) out += raw_output_ ? "\r\n" : "\n";
      EmitAlongRow(out, screen, row, 1, col, move.along);
      break;
    case Vertical::kLineFeeds:
      out.append(static_cast<std::size_t>(rows), '\n');
      EmitAlongRow(out, screen, row, shown_.col, col, move.along);
      break;
  }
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
      for (int col = 1; col <= Screen::kCols; ++col) {
        if (LooksSame(want[col - 1], shown[col - 1])) continue;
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

std::uint8_t FramePainter::FindFloors(const Screen& screen, int from_row) {
  using paint_floor::RowWalk;
  // The blanks that close the screen may go in one ED whatever their
  // number: they count for nothing.
  const int tail = TailStart(screen);
  const std::uint8_t backgrounds = ErasableBackgrounds(screen, from_row);
  std::array<paint_floor::Piece, Screen::kCols> pieces;
  for (int row = from_row; row <= Screen::kRows; ++row) {
    RowFloor floor;
    const int end = std::clamp(tail - static_cast<int>(Index(row, 1)), 0, Screen::kCols);
    const bool changed = changes_[static_cast<std::size_t>(row - 1)].count > 0;
    const std::size_t count = FindPieces(screen, row, end, changed, pieces, floor.blanks_in);
    for (int col = end + 1; col <= Screen::kCols; ++col)
      ++floor.blanks_in[screen.At(row, col).attr.bg];
    if (changed) {
      RowWalk edited(paint_floor::Paints::kChangedColumns);
      for (std::size_t i = 0; i < count; ++i) edited.Add(pieces[i]);
      floor.edited = edited.span();
    }
    for (std::size_t b = 0; b < 8; ++b) {
      if ((backgrounds >> b & 1) == 0) continue;
      RowWalk repainted(paint_floor::Paints::kWhole);
      for (std::size_t i = 0; i < count; ++i)
        if (!pieces[i].blank || pieces[i].attr.bg != b) repainted.Add(pieces[i]);
      floor.repainted[b] = repainted.span();
    }
    floors_[static_cast<std::size_t>(row - 1)] = floor;
  }
  return backgrounds;
}

std::uint8_t FramePainter::ErasableBackgrounds(const Screen& screen, int from_row) {
  // Only an erase in a background of some blank may pay; with none, the
  // last cell's.
  std::uint8_t backgrounds =
      static_cast<std::uint8_t>(1u << screen.At(Screen::kRows, Screen::kCols).attr.bg);
  for (int i = static_cast<int>(Index(from_row, 1)); i < kCells; ++i) {
    const Cell& cell = screen.At(i / Screen::kCols + 1, i % Screen::kCols + 1);
    if (IsBlank(cell.ch)) backgrounds = static_cast<std::uint8_t>(backgrounds | 1u << cell.attr.bg);
  }
  return backgrounds;
}

std::size_t FramePainter::FindPieces(const Screen& screen, int row, int end, bool changed,
                                     std::array<paint_floor::Piece, Screen::kCols>& pieces,
                                     std::array<std::uint8_t, 8>& blanks_in) const {
  using paint_floor::Piece;
  const Cell* want = &screen.At(row, 1);
  const Cell* shown = &shown_.cells[Index(row, 1)];
  std::size_t count = 0;
  for (int col = 0; col < end;) {
    Piece& piece = pieces[count++];
    const Attr attr = want[col].attr;
    piece = Piece{attr, col + 1, col + 1, 0, IsBlank(want[col].ch), 0, 0, 0, 0};
    do {
      const bool differs = changed && !LooksSame(want[col], shown[col]);
      if (differs) {
        if (piece.changed_first == 0) piece.changed_first = col + 1;
        piece.changed_last = col + 1;
        ++piece.changed_cells;
      }
      if (!piece.blank) {
        const int bytes = static_cast<int>(glyphs_.Bytes(want[col].ch).size());
        piece.bytes += bytes;
        piece.changed_bytes += differs ? bytes : 0;
      }
      ++col;
    } while (col < end && IsBlank(want[col].ch) == piece.blank &&
             (piece.blank ? want[col].attr.bg == attr.bg : want[col].attr == attr));
    piece.last = col;
    if (piece.blank) {
      piece.bytes = piece.changed_bytes = 1;
      blanks_in[attr.bg] = static_cast<std::uint8_t>(blanks_in[attr.bg] + (col - piece.first + 1));
    }
  }
  return count;
}

bool FramePainter::PaintChanges(const Screen& screen, int from_row, int to_row, std::string& out) {
  for (int row = from_row; row < to_row; ++row) {
    const RowChanges& changes = changes_[static_cast<std::size_t>(row - 1)];
    int written_until = 0;  // blanks up to here are written, not erased
    for (int col = changes.first; col <= changes.last; ++col) {
      const Cell& want = screen.At(row, col);
      if (LooksSame(want, shown_.cells[Index(row, col)])) continue;
      if (IsBlank(want.ch) && col > written_until) {
        // Where the rest of the screen is blank in one background, one ED may do.
        if (EraseScreenTail(screen, row, col, out)) return true;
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
        if (glyphs_.UsesLineDrawing()) SetLineDrawing(out, glyphs_.InLineDrawing(want.ch));
        out += glyphs_.Bytes(want.ch);
        shown_.cells[Index(row, col)] = want;
      }
      // After column 80 the terminal holds its own pending wrap (or, wider
      // than 80, stands in column 81); the next write must move first, or a
      // write at the bottom right would scroll the window.
      shown_.col = col < Screen::kCols ? col + 1 : 0;
    }
  }
  return false;
}

void FramePainter::PaintAfterErase(const Screen& screen, int row, int bg, std::string& out) {
  if (PaintChanges(screen, 1, row, out)) return;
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
    changes.count =
        Screen::kCols -
        floors_[static_cast<std::size_t>(r - 1)].blanks_in[static_cast<std::size_t>(bg)];
    // A row all blank in that background is done.
    changes.first = changes.count > 0 ? 1 : Screen::kCols + 1;
    changes.last = changes.count > 0 ? Screen::kCols : 0;
  }
  PaintChanges(screen, row, Screen::kRows + 1, out);
}

std::string FramePainter::Paint(const Screen& screen, CursorShape cursor) {
  std::string out;
  const bool whole_erase = ErasesToScreenEnd();
  BeginFrame(whole_erase, out);
  if (whole_erase) {
    PaintCheapest(screen, cursor, out);
  } else {
    FindChanges(screen);
    PaintChanges(screen, 1, Screen::kRows + 1, out);
    Finish(screen, cursor, out);
  }
  return out;
}

void FramePainter::BeginFrame(bool whole_erase, std::string& out) {
  if (!valid_) {
    out += "\x1b[?25l";
    visible_ = false;
    if (glyphs_.UsesLineDrawing()) out += glyphs_.StartLineDrawing();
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

void FramePainter::PaintCheapest(const Screen& screen, CursorShape cursor, std::string& out) {
  if (!valid_) {
    PaintFirstFrame(screen, cursor, out);
    return;
  }
  const int changed = FindChanges(screen);
  if (changed == 0) {
    Finish(screen, cursor, out);
    return;
  }
  int first_row = 1;
  while (changes_[static_cast<std::size_t>(first_row - 1)].count == 0) ++first_row;
  int last_row = first_row;
  for (int r = first_row; r <= Screen::kRows; ++r)
    if (changes_[static_cast<std::size_t>(r - 1)].count > 0) last_row = r;
  const PaintState start = State();
  const RowChangeList found = changes_;
  Best best;
  // A few changes are painted at once: any erase repaints at least the
  // glyphs of the last changed row and below, and where the changes cost no
  // more than that, no erase is looked at.
  if (changed < kFewChanges) {
    PaintChanges(screen, 1, Screen::kRows + 1, best.bytes);
    Finish(screen, cursor, best.bytes);
    if (best.bytes.size() <= static_cast<std::size_t>(ErasedGlyphBytes(screen, last_row))) {
      out += best.bytes;
      return;
    }
    best.state = State();
    best.found = true;
    Restore(start);  // the floors are found against what was shown
    changes_ = found;
  }
  const Ways ways = FindWays(screen, start.shown, found, first_row, last_row, !best.found);
  TryWays(screen, cursor, ways, start, found, best);
  if (!best.current) Restore(best.state);
  out += best.bytes;
}

void FramePainter::PaintFirstFrame(const Screen& screen, CursorShape cursor, std::string& out) {
  // Nothing of what the window shows is known: the whole of it is erased,
  // in the background of most blanks, with no least lengths to find.
  changes_.fill(RowChanges{});
  std::array<int, 8> blanks{};
  for (int row = 1; row <= Screen::kRows; ++row) {
    RowFloor& floor = floors_[static_cast<std::size_t>(row - 1)];
    floor.blanks_in.fill(0);
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& cell = screen.At(row, col);
      if (IsBlank(cell.ch)) ++floor.blanks_in[cell.attr.bg];
    }
    for (std::size_t b = 0; b < 8; ++b) blanks[b] += floor.blanks_in[b];
  }
  const auto bg = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  PaintAfterErase(screen, 1, bg, out);
  Finish(screen, cursor, out);
}

int FramePainter::ErasedGlyphBytes(const Screen& screen, int row) const {
  int bytes = kEraseBytes;
  for (int i = static_cast<int>(Index(row, 1)); i < kCells; ++i) {
    const std::uint8_t ch = screen.At(i / Screen::kCols + 1, i % Screen::kCols + 1).ch;
    if (!IsBlank(ch)) bytes += static_cast<int>(glyphs_.Bytes(ch).size());
  }
  return bytes;
}

FramePainter::Ways FramePainter::FindWays(const Screen& screen, const Shown& start,
                                          const RowChangeList& found, int first_row, int last_row,
                                          bool changes_alone) {
  const std::uint8_t backgrounds = FindFloors(screen, first_row);
  // What is painted before row r: the changes above it, their least bytes
  // and where they end.
  std::array<EditsAbove, Screen::kRows + 2> above{};
  EditsAbove edits{0, start.row, {start.col, -1}, nullptr};
  for (int r = first_row; r <= last_row; ++r) {
    above[static_cast<std::size_t>(r)] = edits;
    const paint_floor::Span& span = floors_[static_cast<std::size_t>(r - 1)].edited;
    if (span.first == 0) continue;
    edits.bytes +=
        span.bytes + (edits.last ? paint_floor::Between(*edits.last, edits.row, span, r)
                                 : paint_floor::MoveFrom(edits.end, edits.row, r, span.first));
    edits = {edits.bytes, r, span.end, &span};
  }
  Ways ways;
  if (changes_alone) ways.list[ways.count++] = {edits.bytes, 0, 0};
  AddErases(screen, above, found, first_row, last_row, backgrounds, ways);
  OrderWays(ways, first_row);
  return ways;
}

FramePainter::RepaintsBelow FramePainter::FindRepaintsBelow(int first_row,
                                                            std::uint8_t backgrounds) const {
  // After an erase from row r in background b: from (r, 1) to the first
  // thing to paint, and everything below that is not blank in b.
  using paint_floor::Span;
  RepaintsBelow below_rows;
  std::array<int, 8> below{};
  std::array<int, 8> next_row{};
  std::array<const Span*, 8> next{};
  for (int r = Screen::kRows; r >= first_row; --r) {
    const RowFloor& floor = floors_[static_cast<std::size_t>(r - 1)];
    const auto at = static_cast<std::size_t>(r);
    for (std::size_t b = 0; b < 8; ++b) {
      if ((backgrounds >> b & 1) == 0) continue;
      const Span& span = floor.repainted[b];
      if (span.first != 0) {
        below[b] +=
            span.bytes + (next[b] ? paint_floor::Between(span, r, *next[b], next_row[b]) : 0);
        next[b] = &span;
        next_row[b] = r;
      }
      below_rows.bytes[at][b] =
          below[b] + (next[b] ? paint_floor::Move(r, 1, next_row[b], next[b]->first) : 0);
      below_rows.blanks[at][b] = below_rows.blanks[at + 1][b] + floor.blanks_in[b];
    }
  }
  return below_rows;
}

void FramePainter::AddErases(const Screen& screen,
                             const std::array<EditsAbove, Screen::kRows + 2>& above,
                             const RowChangeList& found, int first_row, int last_row,
                             std::uint8_t backgrounds, Ways& ways) {
  const RepaintsBelow below = FindRepaintsBelow(first_row, backgrounds);
  const int tail_start = TailStart(screen);
  const std::size_t tail_bg = screen.At(Screen::kRows, Screen::kCols).attr.bg;
  for (int r = first_row; r <= last_row; ++r) {
    const auto at = static_cast<std::size_t>(r);
    // An erase from an unchanged row would only repaint it.
    if (found[at - 1].count == 0) continue;
    const EditsAbove& edits = above[at];
    const int to_erase =
        edits.bytes + paint_floor::MoveFrom(edits.end, edits.row, r, 1) + kEraseBytes;
    const int at_cell = static_cast<int>(Index(r, 1));
    for (std::size_t b = 0; b < 8; ++b) {
      if ((backgrounds >> b & 1) == 0 || below.blanks[at][b] == 0) continue;
      const int colour =
          edits.last ? paint_floor::ColourChange(edits.last->last_attr, edits.last->last_blank,
                                                 Attr{7, static_cast<std::uint8_t>(b), false}, true)
                     : 0;
      // The screen's closing blanks, in another background, take an erase
      // (or a few spaces) of their own.
      const int tail = b == tail_bg ? 0 : std::min(kCells - std::max(tail_start, at_cell), 3);
      ways.list[ways.count++] = {to_erase + colour + below.bytes[at][b] + tail, r,
                                 static_cast<int>(b)};
    }
  }
}

void FramePainter::OrderWays(Ways& ways, int first_row) {
  // The two every frame is held to come first, in the order of their
  // least lengths: the changes alone, and the likeliest erase from the first
  // changed row; then the other erases, by their least lengths.
  const auto by_floor = [](const Way& a, const Way& b) { return a.floor < b.floor; };
  const auto begin = ways.list.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(ways.count);
  std::stable_sort(begin, end, by_floor);
  auto held = std::stable_partition(begin, end, [](const Way& way) { return way.row == 0; });
  if (auto erase = std::find_if(held, end, [&](const Way& way) { return way.row == first_row; });
      erase != end)
    std::rotate(held, erase, erase + 1), ++held;
  std::stable_sort(begin, held, by_floor);
  ways.held = static_cast<std::size_t>(held - begin);
}

void FramePainter::TryWays(const Screen& screen, CursorShape cursor, const Ways& ways,
                           const PaintState& start, const RowChangeList& found, Best& best) {
  // Each way is painted unless its least length shows it cannot be the
  // cheapest; after the held ones, a few others while one may still be.
  const std::size_t most = std::min(ways.count, ways.held + kMostOthersTried);
  for (std::size_t i = 0; i < most; ++i) {
    const Way& way = ways.list[i];
    if (best.found && static_cast<std::size_t>(way.floor) >= best.bytes.size()) {
      if (i < ways.held) continue;
      break;
    }
    Restore(start);
    changes_ = found;
    std::string bytes;
    bytes.reserve(best.found ? best.bytes.size() : 2048);
    if (way.row == 0) {
      PaintChanges(screen, 1, Screen::kRows + 1, bytes);
    } else {
      PaintAfterErase(screen, way.row, way.bg, bytes);
    }
    Finish(screen, cursor, bytes);
    if (!best.found || bytes.size() < best.bytes.size()) {
      best.bytes.swap(bytes);
      best.found = true;
      best.current = true;
      if (i + 1 < most) best.state = State();
    } else {
      best.current = false;
    }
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
  // As on the PC, the cursor takes the foreground colour of its cell.
  if (caps_.sets_cursor_colour) {
    const int colour = screen.At(screen.Row(), std::min(screen.Col(), Screen::kCols)).attr.fg;
    if (cursor_colour_ != colour) {
      const Rgb& rgb = kPcPalette[static_cast<std::size_t>(colour)];
      constexpr char kHex[] = "0123456789abcdef";
      out += "\x1b]12;#";
      for (const std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
        out += kHex[part >> 4];
        out += kHex[part & 15];
      }
      out += '\a';
      cursor_colour_ = colour;
    }
  }
  if (shape_ != cursor) out += ShapeSequence(dialect_, cursor);
  shape_ = cursor;
  if (visible_ != true) out += "\x1b[?25h";
  visible_ = true;
}

}  // namespace heatsink
