// Turns screen frames into the bytes for a terminal: only the cells that
// look different from what the terminal shows, with the cheapest cursor
// moves, colour changes and erases the terminal's capabilities allow.
// Pure, so the byte stream of every back end can be tested without a tty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.h"
#include "console/terminal.h"
#include "terminal/glyph_set.h"
#include "terminal/paint_floor.h"
#include "terminal/terminal_caps.h"

namespace heatsink {

// How the terminal is told the text cursor's shape: DECSCUSR on xterm-like
// terminals; the linux console has its own sequence (and a real half block).
enum class CursorDialect { kDecscusr, kLinuxConsole };

// Attributes reset, cursor shown in the terminal's default shape.
std::string_view ResetSequence(CursorDialect dialect);

class FramePainter {
 public:
  explicit FramePainter(CursorDialect dialect = CursorDialect::kDecscusr, TerminalCaps caps = {})
      : dialect_(dialect), caps_(caps) {}

  // The bytes that bring the terminal from what it shows to this frame. The
  // first frame (and the first after Invalidate) clears the window and
  // paints all 80x25 cells.
  std::string Paint(const Screen& screen, CursorShape cursor);
  // The terminal's contents are no longer known (resize, notice shown).
  void Invalidate();
  // The window's size in cells (0 when not known). Erases that run to the
  // end of a row or of the window are used only where the 80x25 area reaches
  // that end, so nothing outside it is ever touched.
  void SetWindowSize(int cols, int rows);
  // Whether the bytes reach the terminal as written (output processing off,
  // as the POSIX back end sets it): a bare LF then moves straight down. When
  // the system adds a CR to every LF, line ends are written as LF alone.
  void SetRawOutput(bool raw) { raw_output_ = raw; }
  // How glyphs are written (UTF-8 unless told otherwise); the terminal's
  // contents are no longer known after a change.
  void SetGlyphs(GlyphSet glyphs) {
    glyphs_ = std::move(glyphs);
    Invalidate();
  }
  // What leaves the terminal's line-drawing set, where the painter may have
  // entered it: part of every restore.
  std::string_view LineDrawingExit() const {
    return glyphs_.UsesLineDrawing() ? glyphs_.ExitLineDrawing() : std::string_view();
  }
  // What gives the cursor its own colour back, where the painter may have
  // set it: part of every restore.
  std::string_view CursorColourReset() const {
    return caps_.sets_cursor_colour ? std::string_view("\x1b]112\a") : std::string_view();
  }
  // Whether any frame was painted since the start.
  bool HasPainted() const { return painted_; }

 private:
  static constexpr int kCells = Screen::kRows * Screen::kCols;

  // What the terminal is known to show and be in.
  struct Shown {
    std::array<Cell, kCells> cells{};
    std::optional<Attr> attr;          // empty when not known
    int row = 0;                       // 0 when not known
    int col = 0;                       // 0 when not known (after a write in column 80)
    std::optional<bool> line_drawing;  // the line-drawing set is in force; empty when not known
  };

  // The cells of one row that look different from what the terminal shows.
  struct RowChanges {
    int first = Screen::kCols + 1;  // first changed column; kCols + 1 when none
    int last = 0;                   // last changed column
    int count = 0;
  };

  // What painting a row costs at least (see paint_floor.h): its changes
  // alone, or all of it after an erase in each background.
  struct RowFloor {
    paint_floor::Span edited;
    std::array<paint_floor::Span, 8> repainted{};
    std::array<std::uint8_t, 8> blanks_in{};  // blanks by background
  };

  using RowChangeList = std::array<RowChanges, Screen::kRows>;

  // Everything a way of painting changes but the changes found: each way
  // starts from a copy.
  struct PaintState {
    Shown shown;
    std::optional<bool> visible;
    std::optional<CursorShape> shape;
    std::optional<int> cursor_colour;
  };
  PaintState State() const { return {shown_, visible_, shape_, cursor_colour_}; }
  void Restore(const PaintState& state) {
    shown_ = state.shown;
    visible_ = state.visible;
    shape_ = state.shape;
    cursor_colour_ = state.cursor_colour;
  }

  // A way to paint a frame: the changes alone (row 0), or an erase from
  // `row` on in background `bg`; `floor` is the least it can cost.
  struct Way {
    int floor;
    int row;
    int bg;
  };
  struct Ways {
    std::array<Way, 1 + Screen::kRows * 8> list{};
    std::size_t count = 0;
    std::size_t held = 0;  // the first `held` are tried whatever the others cost
  };
  // The changes above a row: their least bytes, and where they end.
  struct EditsAbove {
    int bytes = 0;
    int row = 0;
    paint_floor::End end{};
    const paint_floor::Span* last = nullptr;
  };
  // By row, for each background: what an erase from that row repaints
  // below at least, and the blanks it leaves.
  struct RepaintsBelow {
    std::array<std::array<int, 8>, Screen::kRows + 2> bytes{};
    std::array<std::array<int, 8>, Screen::kRows + 2> blanks{};
  };
  // The shortest painting tried so far.
  struct Best {
    std::string bytes;
    PaintState state;  // what it leaves, unless it was the last painted
    bool found = false;
    bool current = false;  // the painter is in the state it leaves
  };

  bool ErasesToRowEnd() const {
    return caps_.erases_in_background && window_cols_ == Screen::kCols;
  }
  bool ErasesToScreenEnd() const { return ErasesToRowEnd() && window_rows_ == Screen::kRows; }

  // The hidden cursor at the start of a frame after Invalidate, and (when
  // no erase to the screen's end is allowed) the first clear.
  void BeginFrame(bool whole_erase, std::string& out);
  // Paints the frame every way worth trying (the changes alone; an erase
  // from a changed row on, in a background of its blanks) and keeps the
  // shortest: each is painted to the byte, tried in the order of its
  // least possible length until no untried one can be shorter.
  void PaintCheapest(const Screen& screen, CursorShape cursor, std::string& out);
  // A frame after Invalidate: one erase of the whole window, then the cells.
  void PaintFirstFrame(const Screen& screen, CursorShape cursor, std::string& out);
  // What any erase from `row` on costs at least: itself and the glyphs it
  // must write again.
  int ErasedGlyphBytes(const Screen& screen, int row) const;
  // The ways worth trying for the changes found (rows first_row..last_row),
  // each with its least length, in the order they are to be tried.
  Ways FindWays(const Screen& screen, const Shown& start, const RowChangeList& found, int first_row,
                int last_row, bool changes_alone);
  RepaintsBelow FindRepaintsBelow(int first_row, std::uint8_t backgrounds) const;
  // An erase from each changed row, in each background an erase may pay in.
  void AddErases(const Screen& screen, const std::array<EditsAbove, Screen::kRows + 2>& above,
                 const RowChangeList& found, int first_row, int last_row, std::uint8_t backgrounds,
                 Ways& ways);
  static void OrderWays(Ways& ways, int first_row);
  // Paints the ways in order, each from the start, keeping the shortest.
  void TryWays(const Screen& screen, CursorShape cursor, const Ways& ways, const PaintState& start,
               const RowChangeList& found, Best& best);
  // The cursor, after the cells: the end of every Paint.
  void Finish(const Screen& screen, CursorShape cursor, std::string& out);
  // Finds what looks different, row by row; returns how many cells.
  int FindChanges(const Screen& screen);
  // The lower bounds of rows `from_row` to 25 (see RowFloor), for the
  // backgrounds an erase may be made in: returns those, one bit each.
  std::uint8_t FindFloors(const Screen& screen, int from_row);
  // The backgrounds an erase from `from_row` on may pay in, one bit each.
  static std::uint8_t ErasableBackgrounds(const Screen& screen, int from_row);
  // A row's first `end` cells as pieces (see paint_floor.h): runs of glyphs
  // in one colour, runs of blanks in one background, the blanks counted by
  // background in blanks_in; returns how many pieces.
  std::size_t FindPieces(const Screen& screen, int row, int end, bool changed,
                         std::array<paint_floor::Piece, Screen::kCols>& pieces,
                         std::array<std::uint8_t, 8>& blanks_in) const;
  // Paints every cell of rows `from_row` on that looks different, from the
  // state in shown_ (with changes_ found for it), stopping before row
  // `to_row`; true when an erase of the screen's tail finished the frame.
  bool PaintChanges(const Screen& screen, int from_row, int to_row, std::string& out);
  // Paints the changes above `row`, erases rows `row` to 25 in background
  // `bg` and repaints what is left.
  void PaintAfterErase(const Screen& screen, int row, int bg, std::string& out);
  // Ends rows `row` on with one erase when the rest of the screen is blank.
  bool EraseScreenTail(const Screen& screen, int row, int col, std::string& out);
  // Where the screen's closing run of blanks of one background starts (a cell
  // index), found once a frame when first asked.
  int TailStart(const Screen& screen);
  // Handles a changed blank cell with an erase when that is cheaper; returns
  // the last column it took care of, or 0 when the cell is to be written
  // (and sets `written_until` to the end of a run to be written).
  int EraseBlankRun(const Screen& screen, int row, int col, std::string& out, int& written_until);

  // A way along a row and its length in bytes.
  enum class Step { kNone, kCr, kCrForward, kAbsolute, kForward, kRewrite, kBackspaces, kBackward };
  struct Horizontal {
    Step step = Step::kNone;
    int length = 0;
  };

  // The vertical part of a move: none, CUU/CUD, line ends (which end in
  // column 1 whatever the terminal does with a bare LF), or, where the bytes
  // reach the terminal as written, bare LFs (down, in the same column). A
  // line end is two bytes either way: CR LF, or an LF the system adds a CR
  // to. Or none of them: CUP.
  enum class Vertical { kCup, kNone, kUpDown, kLineEnds, kLineFeeds };
  struct Move {
    Vertical vertical = Vertical::kCup;
    Horizontal along{};
    int length = 0;
  };

  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  Move CheapestMove(const Screen& screen, int row, int col) const;
  void EmitMove(std::string& out, const Screen& screen, int row, int col, const Move& move) const;
  // The cheapest way along a row, from `from` (0: column not known) to `to`.
  Horizontal AlongRow(const Screen& screen, int row, int from, int to) const;
  void EmitAlongRow(std::string& out, const Screen& screen, int row, int from, int to,
                    Horizontal how) const;
  void SetAttr(std::string& out, Attr attr);
  // Enters or leaves the terminal's line-drawing set.
  void SetLineDrawing(std::string& out, bool on);
  // Sets the background for a blank cell, keeping the foreground and blink in
  // force unless the next cell to write on the row can use them.
  void SetBlankAttr(std::string& out, const Screen& screen, int row, int col);

  CursorDialect dialect_;
  TerminalCaps caps_;
  GlyphSet glyphs_;
  int window_cols_ = 0;
  int window_rows_ = 0;
  bool raw_output_ = true;
  bool valid_ = false;
  bool painted_ = false;
  Shown shown_;
  RowChangeList changes_{};
  std::array<RowFloor, Screen::kRows> floors_{};
  int tail_start_ = -1;  // -1: not found yet for this frame
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
  std::optional<int> cursor_colour_;  // the PC colour the cursor was given
};

}  // namespace heatsink
