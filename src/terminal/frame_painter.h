// Turns screen frames into the bytes for a terminal: only the cells that
// changed since the last frame, with short cursor moves and colour changes.
// Pure, so the byte stream of the POSIX back end can be tested without a tty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

namespace heatsink {

// How the terminal is told the text cursor's shape: DECSCUSR on xterm-like
// terminals; the linux console has its own sequence (and a real half block).
enum class CursorDialect { kDecscusr, kLinuxConsole };

// Attributes reset, cursor shown in the terminal's default shape.
std::string_view ResetSequence(CursorDialect dialect);

class FramePainter {
 public:
  explicit FramePainter(CursorDialect dialect = CursorDialect::kDecscusr) : dialect_(dialect) {}

  // The bytes that bring the terminal from what it shows to this frame. The
  // first frame (and the first after Invalidate) clears the window in the
  // default colours and paints all 80x25 cells.
  std::string Paint(const Screen& screen, CursorShape cursor);
  // The terminal's contents are no longer known (resize, notice shown).
  void Invalidate();
  // Whether any frame was painted since the start.
  bool HasPainted() const { return painted_; }

 private:
  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  void SetAttr(std::string& out, Attr attr);
  void Write(std::string& out, const Cell& cell, int col);
  // How many blank cells of the same colours start at (row, col) and need painting.
  int BlankRun(const Screen& screen, int row, int col) const;

  CursorDialect dialect_;
  bool valid_ = false;
  bool painted_ = false;
  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  // What the terminal is known to be in; empty or 0 when not known.
  std::optional<Attr> attr_;
  int row_ = 0;
  int col_ = 0;
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
};

}  // namespace heatsink
