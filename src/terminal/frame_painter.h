// Turns screen frames into the bytes for a terminal: only the cells that
// look different from what the terminal shows, with the cheapest cursor
// moves, colour changes and erases the terminal's capabilities allow.
// Pure, so the byte stream of every back end can be tested without a tty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"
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
  // Whether any frame was painted since the start.
  bool HasPainted() const { return painted_; }

 private:
  static constexpr int kCells = Screen::kRows * Screen::kCols;

  // What the terminal is known to show and be in.
  struct Shown {
    std::array<Cell, kCells> cells{};
    std::optional<Attr> attr;  // empty when not known
    int row = 0;               // 0 when not known
    int col = 0;               // 0 when not known (after a write in column 80)
  };

  // The cells of one row that look different from what the terminal shows.
  struct RowChanges {
    int first = Screen::kCols + 1;  // first changed column; kCols + 1 when none
    int last = 0;                   // last changed column
    int count = 0;
    int runs = 0;  // runs of changed cells, each needing a move
    // Text cells and their runs, counted in rows that changed at all: what
    // at least any erase would leave to paint.
    int text = 0;
    int text_runs = 0;
    // For the estimate of an erase (see CountBlanks): blank cells by
    // background, and how many runs of other cells there are.
    std::array<std::uint8_t, 8> blanks{};
    int erase_runs = 0;
  };

  bool ErasesToRowEnd() const {
    return caps_.erases_in_background && window_cols_ == Screen::kCols;
  }
  bool ErasesToScreenEnd() const { return ErasesToRowEnd() && window_rows_ == Screen::kRows; }

  // How many cells look different, estimated from a sample.
  int SampledChanges(const Screen& screen) const;
  // The steps of a Paint: the hidden cursor and (no erase to the screen's
  // end) the first clear; a nearly new screen erased and painted whole,
  // false when that is not the cheaper way; the changed rows, painted as
  // changes or after an erase from the first of them.
  void BeginFrame(bool whole_erase, std::string& out);
  bool PaintNewScreen(const Screen& screen, std::string& out);
  void PaintChangedRows(const Screen& screen, bool whole_erase, std::string& out);
  // The cursor, after the cells: the end of every Paint.
  void Finish(const Screen& screen, CursorShape cursor, std::string& out);
  // Finds what looks different, row by row; returns how many cells.
  int FindChanges(const Screen& screen);
  // Counts, from `from_row` on, the blanks of each background and the runs
  // of other cells (an erase leaves them to paint).
  void CountBlanks(const Screen& screen, int from_row);
  // Estimates, in bytes, of painting the changes found, and of an erase from
  // `from_row` on in background `bg` followed by what is not that blank.
  int ChangesCost() const;
  int EraseCost(int from_row, int bg) const;
  // The background of most blanks in rows `from_row` to 25.
  int CommonestBlank(int from_row) const;
  // Paints every cell that looks different, from the state in shown_ (with
  // changes_ found for it).
  void PaintChanges(const Screen& screen, std::string& out);
  // Erases rows `row` to 25 in the given background and repaints what is left.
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

  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  // The cheapest way along a row, from `from` (0: column not known) to `to`.
  Horizontal AlongRow(const Screen& screen, int row, int from, int to) const;
  void EmitAlongRow(std::string& out, const Screen& screen, int row, int from, int to,
                    Horizontal how) const;
  void SetAttr(std::string& out, Attr attr);
  // Sets the background for a blank cell, keeping the foreground and blink in
  // force unless the next cell to write on the row can use them.
  void SetBlankAttr(std::string& out, const Screen& screen, int row, int col);

  CursorDialect dialect_;
  TerminalCaps caps_;
  int window_cols_ = 0;
  int window_rows_ = 0;
  bool valid_ = false;
  bool painted_ = false;
  Shown shown_;
  std::array<RowChanges, Screen::kRows> changes_{};
  int tail_start_ = -1;  // -1: not found yet for this frame
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
};

}  // namespace heatsink
