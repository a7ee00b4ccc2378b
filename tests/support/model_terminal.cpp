/*
 * Plays a terminal's byte stream onto a grid of cells and stops at the first thing it does not
 * accept. Play splits the stream into control bytes, characters and escape sequences; Escape takes
 * a sequence apart and Csi passes it to the handler for its kind. The handlers share the cursor,
 * the pen, the scrolling region and the pending-wrap state. Strict() narrows what is accepted, and
 * the wider mode adds line and character editing, scrolling and more. Once the bytes are played,
 * Mismatch compares the cells with a Screen.
 */
#include "support/model_terminal.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "console/cp437.h"
#include "terminal/pc_palette.h"

namespace heatsink {
namespace {

// Codes 0, 32 and 255 all show as an empty cell in code page 437, so only the background of such a
// cell can be seen.
bool IsBlankCode(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Takes the byte to be the first of a character: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3.
std::size_t Utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The numbers of a parameter string; -1 for one left out ("5;" is 5, -1).
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  // No parameters at all gives an empty list and not a single -1; Sgr relies on this to read a
  // bare "CSI m" as a reset.
  if (params.empty()) return numbers;
  int n = -1;
  for (char ch : params) {
    if (ch >= '0' && ch <= '9') {
      n = (n < 0 ? 0 : n * 10) + (ch - '0');
    } else {
      // Whatever is not a digit ends a number, so "12;;3" gives 12, -1, 3.
      numbers.push_back(n);
      n = -1;
    }
  }
  numbers.push_back(n);
  return numbers;
}

// The PC colour a 256-colour entry or an RGB value stands for; -1 for none.
int PcColourOf256(int index) {
  // Only an exact entry of the table counts. The nearest colour is not looked for, so an index the
  // table does not hold is reported.
  for (std::size_t c = 0; c < kNearestXterm256.size(); ++c)
    if (kNearestXterm256[c] == index) return static_cast<int>(c);
  return -1;
}
int PcColourOfRgb(int r, int g, int b) {
  for (std::size_t c = 0; c < kPcPalette.size(); ++c) {
    const Rgb& rgb = kPcPalette[c];
    if (rgb.r == r && rgb.g == g && rgb.b == b) return static_cast<int>(c);
  }
  return -1;
}

// For example 'A' 14/1* is an A in colour 14 on background 1, blinking; -1 is the terminal's
// default colour.
std::string Describe(const std::string& glyph, int fg, int bg, bool blink) {
  return "'" + glyph + "' " + std::to_string(fg) + "/" + std::to_string(bg) + (blink ? "*" : "");
}

}  // namespace

// One CSI sequence taken apart. The parameters are kept as text beside the numbers because Sgr
// still needs the colons, Modes compares the text, and fault messages repeat it as it was sent.
struct ModelTerminal::Sequence {
  char prefix = 0;  // '?' or '>' before the numbers
  std::string params;
  bool space = false;  // an intermediate space (DECSCUSR)
  char final = 0;
  std::vector<int> numbers;

  // Keeps a missing number (-1) apart from a 0, which Nth does not.
  int First() const { return numbers.empty() ? -1 : numbers[0]; }
  // A number, or the default where it is left out or 0.
  int Nth(std::size_t i, int fallback) const {
    // Cursor moves and counts treat 0 as left out: "CSI 0 A" moves up one row, and "CSI H" goes to
    // row 1, column 1.
    return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback;
  }
  int Count() const { return Nth(0, 1); }
  std::string Text() const {
    std::string text = "CSI ";
    if (prefix != 0) text += prefix;
    return text + params + (space ? " " : "") + final;
  }
};

// The scrolling region starts as the whole window, so its bottom depends on the window's size.
ModelTerminal::ModelTerminal(ModelWindow window)
    : window_(window),
      cells_(static_cast<std::size_t>(window.cols * window.rows)),
      bottom_(window.rows) {}

// Rows and columns count from 1: in a window of 80 columns, row 2, column 3 is cell 82. There is
// no bounds check, so callers must stay inside the window.
const ModelTerminal::Shown& ModelTerminal::At(int row, int col) const {
  return cells_[static_cast<std::size_t>((row - 1) * window_.cols + col - 1)];
}

ModelTerminal::Shown& ModelTerminal::ShownAt(int row, int col) {
  return cells_[static_cast<std::size_t>((row - 1) * window_.cols + col - 1)];
}

// Erased cells take the pen's background on a terminal with background colour erase (bce), and the
// default background on others.
ModelTerminal::Shown ModelTerminal::Blank() const {
  return Shown{" ", -1, window_.bce ? pen_.bg : -1, false};
}

// Keeps the first fault only, since later ones may just follow from it. offset_ still points at
// the start of the item being played, because Play moves it on afterwards. The false lets a
// handler return Fail(...) directly.
bool ModelTerminal::Fail(std::string what) {
  if (fault_.empty()) fault_ = "byte " + std::to_string(offset_) + ": " + std::move(what);
  return false;
}

// State and offset_ carry over from call to call, so a fault gives its place in all the bytes
// played so far. A character or sequence must not be split between two calls: a cut one is a
// fault.
bool ModelTerminal::Play(std::string_view bytes) {
  std::size_t at = 0;
  while (fault_.empty() && at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    std::size_t next = at + 1;
    if (byte == 0x1b) {
      // Escape returns the index just after the sequence, or the end of the bytes if it was cut
      // short.
      next = Escape(bytes, at);
    } else if (byte < 0x20 || byte == 0x7f) {
      ControlByte(byte);
    } else {
      next = at + Utf8Length(byte);
      if (next > bytes.size()) return Fail("a character cut short");
      Write(std::string(bytes.substr(at, next - at)));
    }
    offset_ += next - at;
    at = next;
  }
  return fault_.empty();
}

bool ModelTerminal::ControlByte(unsigned char byte) {
  // A region smaller than the window may scroll by itself. Scrolling the whole window would lose
  // its top row, so that is treated as a fault.
  const bool whole_window = top_ == 1 && bottom_ == window_.rows;
  switch (byte) {
    case '\r': col_ = 1; break;
    case '\b':
      if (pending_wrap_) return Fail("BS in the pending-wrap state differs between terminals");
      col_ = std::max(1, col_ - 1);
      break;
    case '\n':
      if (pending_wrap_ && Strict()) return Fail("LF in the pending-wrap state");
      // At the region's bottom the contents move and the cursor stays; elsewhere the cursor moves
      // down. The column is kept, as only CR goes back to column 1.
      if (row_ == bottom_ && !whole_window) {
        Scroll(1);  // within the scrolling region only
      } else if (row_ == window_.rows) {
        return Fail("LF on the last row scrolls the window");
      } else {
        ++row_;
      }
      break;
    case 0x0f:  // shift-in (the ASCII set, sent with a reset)
    case 0x07:  // bell
      if (Strict()) return Fail("control byte " + std::to_string(byte));
      // Returns early, so unlike CR, BS and LF these two leave a pending wrap as it is.
      return true;
    default: return Fail("control byte " + std::to_string(byte));
  }
  pending_wrap_ = false;
  return true;
}

void ModelTerminal::Write(std::string glyph) {
  // A glyph in the last column leaves the cursor there with the wrap pending, and only the next
  // glyph moves to a new row. A row can thus be filled to its edge without scrolling.
  if (pending_wrap_) {
    if (Strict()) {
      Fail("a write at row " + std::to_string(row_) + " would wrap");
      return;
    }
    // The wrap follows the rules of a line feed: it scrolls a partial region at its bottom, and is
    // a fault on the window's last row.
    if (row_ == bottom_ && !(top_ == 1 && bottom_ == window_.rows)) {
      Scroll(1);
    } else if (row_ == window_.rows) {
      Fail("a write at the bottom right scrolls the window");
      return;
    } else {
      ++row_;
    }
    col_ = 1;
    pending_wrap_ = false;
  }
  if (insert_)  // IRM: the rest of the row moves right
    for (int c = window_.cols; c > col_; --c) ShownAt(row_, c) = ShownAt(row_, c - 1);
  // With fewer than 16 colours, bold stands for the bright half: colour 4 is stored as 12. The pen
  // itself keeps 4, so switching bold off later gives the plain colour back.
  const bool brightened = pen_.bold && window_.colours < 16 && pen_.fg >= 0 && pen_.fg < 8;
  ShownAt(row_, col_) = Shown{glyph, brightened ? pen_.fg + 8 : pen_.fg, pen_.bg, pen_.blink};
  // Kept for REP. The cell above took its copy first, so the glyph can be moved from here.
  last_glyph_ = std::move(glyph);
  if (col_ == window_.cols) {
    pending_wrap_ = true;
  } else {
    ++col_;
  }
}

// Clips the range to the row, so callers may pass a count that runs past the edge.
void ModelTerminal::Erase(int row, int first, int last) {
  for (int c = std::max(first, 1); c <= std::min(last, window_.cols); ++c)
    ShownAt(row, c) = Blank();
}

void ModelTerminal::Scroll(int lines) {
  // Rows first..last of the region, `lines` up (down when negative), blanks
  // coming in; the insert and delete of lines move part of the region.
  const int first = top_;
  const int last = bottom_;
  const std::vector<Shown> before = cells_;
  for (int r = first; r <= last; ++r) {
    const int from = r + lines;
    for (int c = 1; c <= window_.cols; ++c)
      ShownAt(r, c) = from >= first && from <= last
                          ? before[static_cast<std::size_t>((from - 1) * window_.cols + c - 1)]
                          : Blank();
  }
}

std::size_t ModelTerminal::Escape(std::string_view bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) {
    Fail("ESC at the end of the stream");
    return bytes.size();
  }
  const char kind = bytes[at + 1];
  if (kind == ']') {  // OSC (the cursor's colour): shows in no cell
    // Only BEL is looked for as the end of the string.
    const std::size_t end = bytes.find('\a', at);
    if (end == std::string_view::npos) {
      Fail("OSC without its end");
      return bytes.size();
    }
    const std::string_view body = bytes.substr(at + 2, end - at - 2);
    // When strict, only two forms pass: 112, which resets the cursor's colour, and 12;# with six
    // more characters, which sets it.
    if (Strict() && body != "112" && !(body.size() == 10 && body.substr(0, 4) == "12;#"))
      Fail("OSC " + std::string(body));
    return end + 1;
  }
  if (kind != '[') {
    const std::string_view two = bytes.substr(at, 2);
    if (Strict()) {
      Fail("unknown sequence ESC " + std::string(1, kind));
    } else if (two == "\x1b=" || two == "\x1b>") {  // keypad modes
    } else if (two ==
               "\x1b"
               "7") {
      saved_ = {row_, col_, pen_};
    } else if (two ==
               "\x1b"
               "8") {
      row_ = saved_.row;
      col_ = saved_.col;
      pen_ = saved_.pen;
      pending_wrap_ = false;
    } else if (two == "\x1bM") {  // reverse index
      // The mirror of LF: at the region's top the contents move down, and elsewhere the cursor
      // goes up.
      if (row_ == top_ && !(top_ == 1 && bottom_ == window_.rows)) {
        Scroll(-1);
      } else if (row_ == 1) {
        Fail("reverse index on the top row scrolls the window");
      } else {
        --row_;
        pending_wrap_ = false;
      }
    } else if (bytes.substr(at, 3) == "\x1b(B") {  // the ASCII set
      return at + 3;
    } else {
      Fail("unknown sequence ESC " + std::string(1, kind));
    }
    return at + 2;
  }
  Sequence sequence;
  std::size_t j = at + 2;
  // The parts are read in their fixed order: prefix, parameters, intermediate space, final byte.
  if (j < bytes.size() && (bytes[j] == '?' || bytes[j] == '>')) sequence.prefix = bytes[j++];
  while (j < bytes.size() &&
         ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == ':'))
    sequence.params += bytes[j++];
  if (j < bytes.size() && bytes[j] == ' ') {
    sequence.space = true;
    ++j;
  }
  // The final byte must still be there; without this check the next line would read past the end.
  if (j >= bytes.size()) {
    Fail("a sequence cut short");
    return bytes.size();
  }
  sequence.final = bytes[j];
  sequence.numbers = Numbers(sequence.params);
  Csi(sequence);
  return j + 1;
}

// The order matters. Plain SGR goes first; then anything with a prefix or a space goes to Modes,
// so the handlers after it need not look at either. Edit is reached only when not strict.
bool ModelTerminal::Csi(const Sequence& s) {
  if (s.final == 'm' && s.prefix == 0 && !s.space) return Sgr(s.params);
  if (s.prefix != 0 || s.space || s.final == 'h' || s.final == 'l') return Modes(s);
  if (std::string_view("HABCDGd`").find(s.final) != std::string_view::npos) return Move(s);
  if (s.final == 'J' || s.final == 'K' || s.final == 'X') return EraseSequence(s);
  if (Strict()) return Fail("unknown sequence " + s.Text());
  return Edit(s);
}

bool ModelTerminal::Modes(const Sequence& s) {
  const bool set = s.final == 'h';
  if (s.space && s.final == 'q' && s.prefix == 0) {  // DECSCUSR
    // A missing number counts as 0.
    shape_ = std::max(s.First(), 0);
    return true;
  }
  if (s.prefix == '?' && s.final == 'c') return true;  // the Linux console's cursor shape
  if (s.prefix == '?' && (set || s.final == 'l') && s.params == "25") {
    visible_ = set;
    return true;
  }
  // From here on only the wider mode is served; when strict, the cursor's shape and visibility are
  // all that pass.
  if (Strict()) return Fail("unknown sequence " + s.Text());
  if (s.prefix == 0 && !s.space && s.params == "4") {  // IRM: writes push the row right
    insert_ = set;
    return true;
  }
  // GNU screen's cursor visibility, other modes, cursor styles: no cell shows them.
  if (std::string_view("hlqc").find(s.final) != std::string_view::npos) return true;
  return Fail("unknown sequence " + s.Text());
}

bool ModelTerminal::Move(const Sequence& s) {
  if (Strict() && (s.final == 'd' || s.final == '`')) return Fail("unknown sequence " + s.Text());
  int row = row_;
  int col = col_;
  switch (s.final) {
    case 'H':
      row = s.Nth(0, 1);
      col = s.Nth(1, 1);
      break;
    case 'A': row -= s.Count(); break;
    case 'B': row += s.Count(); break;
    case 'C': col += s.Count(); break;
    case 'D': col -= s.Count(); break;
    case 'G':
    case '`': col = s.Count(); break;
    case 'd': row = s.Count(); break;
    default: break;
  }
  // A real terminal stops a move along the row at the edge; our painter
  // never relies on that.
  if (!Strict() && (s.final == 'C' || s.final == 'D')) col = std::clamp(col, 1, window_.cols);
  // What is still outside after the clamp is a fault, and the cursor stays where it was.
  if (row < 1 || row > window_.rows || col < 1 || col > window_.cols)
    return Fail("the cursor sent outside the window: " + s.Text());
  row_ = row;
  col_ = col;
  pending_wrap_ = false;
  return true;
}

bool ModelTerminal::EraseSequence(const Sequence& s) {
  const int mode = std::max(s.First(), 0);
  if (s.final == 'X') {  // leaves the pending wrap as it is
    // "CSI 3 X" at column 5 blanks columns 5 to 7; the cursor does not move.
    Erase(row_, col_, col_ + s.Count() - 1);
    return true;
  }
  // When strict, K and J must come without a number, "CSI 2 J" being the one exception. Even a
  // written 0 is refused, because First() tells it from a missing one.
  if (Strict() && s.First() != -1 && !(s.final == 'J' && mode == 2))
    return Fail("unknown sequence " + s.Text());
  pending_wrap_ = false;
  if (s.final == 'K') {
    if (mode > 2) return Fail("unknown sequence " + s.Text());
    // Mode 0 clears from the cursor to the row's end, 1 from the start up to and including the
    // cursor, 2 the whole row.
    Erase(row_, mode == 0 ? col_ : 1, mode == 1 ? col_ : window_.cols);
    return true;
  }
  // With bce a full clear would spread the pen's background over the whole window, also outside
  // the screen's area, where Mismatch wants the default.
  if (mode == 2 && Strict() && pen_.bg != -1) return Fail("the window is cleared in a cell colour");
  if (mode > 2) return Fail("unknown sequence " + s.Text());
  if (mode != 1) Erase(row_, mode == 0 ? col_ : 1, window_.cols);
  if (mode != 0) Erase(row_, 1, mode == 1 ? col_ : window_.cols);
  // The other rows: those below the cursor for modes 0 and 2, those above it for 1 and 2. Mode 1
  // at row 3, column 5 clears rows 1 and 2 and the first five cells of row 3.
  for (int r = 1; r <= window_.rows; ++r)
    if ((r > row_ && mode != 1) || (r < row_ && mode != 0)) Erase(r, 1, window_.cols);
  return true;
}

bool ModelTerminal::Edit(const Sequence& s) {
  const int n = s.Count();
  pending_wrap_ = false;
  switch (s.final) {
    case '@':  // insert blanks, the rest of the row moving right
      // Runs from the right so that each cell is read before it is overwritten. With the cursor at
      // column 3 and n 2, column 5 takes column 3.
      for (int c = window_.cols; c >= col_ + n; --c) ShownAt(row_, c) = ShownAt(row_, c - n);
      Erase(row_, col_, col_ + n - 1);
      return true;
    case 'P':  // delete characters, blanks coming in at the row's end
      // Runs from the left for the same reason: with the cursor at column 3 and n 2, column 3
      // takes column 5.
      for (int c = col_; c + n <= window_.cols; ++c) ShownAt(row_, c) = ShownAt(row_, c + n);
      // The last n columns go blank, but nothing left of the cursor even when n is larger than
      // what remains of the row.
      Erase(row_, std::max(col_, window_.cols - n + 1), window_.cols);
      return true;
    case 'L':
    case 'M': {  // insert or delete lines: the region from the cursor's row
      if (row_ < top_ || row_ > bottom_) return Fail("IL/DL outside the scrolling region");
      // Scroll works on the region, so its top is set to the cursor's row for this one call and
      // then put back; the rows above do not move.
      const int top = top_;
      top_ = row_;
      Scroll(s.final == 'L' ? -n : n);
      top_ = top;
      col_ = 1;
      return true;
    }
    case 'S': Scroll(n); return true;
    case 'T': Scroll(-n); return true;
    case 'r': {
      const int top = s.Nth(0, 1);
      const int bottom = s.Nth(1, window_.rows);
      // A region needs at least two rows and must end inside the window.
      if (top >= bottom || bottom > window_.rows) return Fail("scrolling region " + s.Text());
      top_ = top;
      bottom_ = bottom;
      // Setting the region also sends the cursor home.
      row_ = 1;
      col_ = 1;
      return true;
    }
    case 'b':  // REP: the last character again
      if (last_glyph_.empty()) return Fail("REP before any character");
      // Write reports through fault_ alone, so the loop looks there and stops at the first
      // failure.
      for (int k = 0; k < n && fault_.empty(); ++k) Write(last_glyph_);
      return fault_.empty();
    default: return Fail("unknown sequence " + s.Text());
  }
}

bool ModelTerminal::Sgr(std::string params) {
  if (params.find(':') != std::string::npos) {
    if (Strict()) return Fail("SGR " + params);
    // The colon form of direct colour (38:2::r:g:b) read as the semicolon one.
    for (std::size_t at; (at = params.find(":2::")) != std::string::npos;)
      params.replace(at, 4, ";2;");
    // The empty colour-space field had to go first: turning 38:2::r:g:b straight into semicolons
    // would leave -1 in the place of red.
    std::replace(params.begin(), params.end(), ':', ';');
  }
  std::vector<int> numbers = Numbers(params);
  if (numbers.empty()) numbers.push_back(0);
  for (std::size_t k = 0; k < numbers.size();) {
    const int p = std::max(numbers[k], 0);
    if (p == 38 || p == 48) {
      // Colour needs k on the 38 or 48 itself and moves it past the whole group, so the ++k below
      // must not run for it.
      if (!Colour(numbers, k)) return false;
      continue;
    }
    ++k;
    if (p == 0) {
      pen_ = Pen{};
    } else if (p == 5 || p == 25) {
      pen_.blink = p == 5;
    } else if (p >= 30 && p <= 37) {
      // ANSI numbers red 1 and blue 4 where the PC has blue 1 and red 4, so the digit goes through
      // the table. Swapping the two twice changes nothing, so one table serves both directions.
      pen_.fg = kAnsiOfPc[static_cast<std::size_t>(p - 30)];
    } else if (p >= 90 && p <= 97) {
      pen_.fg = 8 + kAnsiOfPc[static_cast<std::size_t>(p - 90)];
    } else if (p >= 40 && p <= 47) {
      pen_.bg = kAnsiOfPc[static_cast<std::size_t>(p - 40)];
    } else if (!Strict() && (p == 1 || p == 22)) {
      pen_.bold = p == 1;
    } else if (!Strict() && p == 39) {
      pen_.fg = -1;
    } else if (!Strict() && p == 49) {
      pen_.bg = -1;
    } else {
      return Fail("SGR " + std::to_string(p));
    }
  }
  return true;
}

// 38 or 48 at numbers[k], then ;5;index or ;2;r;g;b: a PC colour by its
// nearest 256-colour entry or its own value; k moves past it.
bool ModelTerminal::Colour(const std::vector<int>& numbers, std::size_t& k) {
  const bool foreground = numbers[k] == 38;
  // Counts the 38 or 48 itself, so an index needs 3 numbers and an RGB value 5.
  const std::size_t left = numbers.size() - k;
  int colour = -1;
  if (left >= 3 && numbers[k + 1] == 5) {
    colour = PcColourOf256(numbers[k + 2]);
    k += 3;
  } else if (left >= 5 && numbers[k + 1] == 2) {
    colour = PcColourOfRgb(numbers[k + 2], numbers[k + 3], numbers[k + 4]);
    k += 5;
  } else {
    return Fail("SGR " + std::to_string(numbers[k]) + " without a colour");
  }
  // A PC attribute has only eight backgrounds, so 8 to 15 are refused there though they are valid
  // in front. The pen is left unchanged.
  if (colour < 0 || (!foreground && colour >= 8)) return Fail("SGR: no PC colour");
  (foreground ? pen_.fg : pen_.bg) = colour;
  return true;
}

// Gives the first cell that differs, row by row, or an empty string when all agree.
std::string ModelTerminal::Mismatch(const Screen& screen) const {
  for (int r = 1; r <= window_.rows; ++r) {
    for (int c = 1; c <= window_.cols; ++c) {
      const Shown& shown = At(r, c);
      const auto where = [&] {
        return "row " + std::to_string(r) + " col " + std::to_string(c) + ": shows " +
               Describe(shown.glyph, shown.fg, shown.bg, shown.blink);
      };
      // A window larger than the screen has cells around it; these may show a blank or the "·"
      // filler, on the default background only.
      if (r > Screen::kRows || c > Screen::kCols) {
        if (shown.bg != -1 || (shown.glyph != "·" && shown.glyph != " "))
          return where() + " outside the area";
        continue;
      }
      const Cell& cell = screen.At(r, c);
      const bool blank = IsBlankCode(cell.ch);
      const std::string_view want = blank ? " " : kCp437Utf8[cell.ch];
      // Foreground and blink do not show on a blank, so only its glyph and background must match.
      const bool right = shown.glyph == want && shown.bg == cell.attr.bg &&
                         (blank || (shown.fg == cell.attr.fg && shown.blink == cell.attr.blink));
      if (!right)
        return where() + ", wants " +
               Describe(std::string(want), cell.attr.fg, cell.attr.bg, cell.attr.blink) +
               (blank ? " (a blank: by its background)" : "");
    }
  }
  return {};
}

}  // namespace heatsink
