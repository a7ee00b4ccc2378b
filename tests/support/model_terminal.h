// A model of a terminal window for the tests and the benchmarks: it plays
// the bytes a painter sends and keeps what a real window would show, cell by
// cell, so that a stream can be checked against the screen it was painted
// for. Erases take the current background only where the terminal does so
// (terminfo's bce); elsewhere erased cells show the terminal's default
// colours, which are no cell colour of ours. What differs from one terminal
// to another (a write or a line feed in the pending-wrap state, a line feed
// or a write that scrolls the window) and every sequence it does not know
// is a fault, and playing stops there.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace heatsink {

// The streams a model takes.
enum class PainterDialect {
  // FramePainter's: only the sequences it sends, the cursor never sent
  // outside the window, and no write that relies on the automatic wrap.
  kFramePainter,
  // Any painter's (ncurses's): besides those, scrolling regions, inserted
  // and deleted characters and lines, bold, repeats, a saved cursor, the
  // other erase modes, and the automatic wrap inside the window.
  kAnyPainter,
};

struct ModelWindow {
  int cols = Screen::kCols;
  int rows = Screen::kRows;
  bool bce = true;   // erases in the current background
  int colours = 16;  // with fewer than 16, bold brightens the first eight
  PainterDialect dialect = PainterDialect::kFramePainter;
};

class ModelTerminal {
 public:
  struct Shown {
    std::string glyph = "·";  // never sent by a painter: a cell never written
    int fg = -1;              // -1: the terminal's default colour, never a cell colour of ours
    int bg = -1;
    bool blink = false;
  };

  explicit ModelTerminal(ModelWindow window = {});

  // Plays bytes up to the first fault; false once there is one.
  bool Play(std::string_view bytes);
  // What went wrong, with the byte offset in the stream; empty while nothing has.
  const std::string& fault() const { return fault_; }

  // The first cell the window shows otherwise than the screen has it (a
  // blank by its background alone), or one outside the 80x25 area that took
  // a text or a colour; empty when every cell is shown right.
  std::string Mismatch(const Screen& screen) const;

  // Rows and columns from 1, as the screen counts them.
  const Shown& At(int row, int col) const;
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible() const { return visible_; }
  int cursor_shape() const { return shape_; }  // the DECSCUSR number last set, 0 before one

 private:
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool blink = false;
    bool bold = false;
  };
  struct Sequence;

  bool Strict() const { return window_.dialect == PainterDialect::kFramePainter; }
  bool Fail(std::string what);
  Shown& ShownAt(int row, int col);
  Shown Blank() const;
  void Erase(int row, int first, int last);  // columns first..last
  void Scroll(int lines);                    // the region up (down when negative)
  void Write(std::string glyph);
  bool ControlByte(unsigned char byte);
  std::size_t Escape(std::string_view bytes, std::size_t at);
  bool Csi(const Sequence& sequence);
  bool Move(const Sequence& sequence);
  bool EraseSequence(const Sequence& sequence);
  bool Edit(const Sequence& sequence);
  bool Modes(const Sequence& sequence);
  bool Sgr(std::string params);
  bool Colour(const std::vector<int>& numbers, std::size_t& k);

  ModelWindow window_;
  std::vector<Shown> cells_;
  std::string fault_;
  std::size_t offset_ = 0;  // bytes played so far, for the faults
  int row_ = 1;
  int col_ = 1;
  bool pending_wrap_ = false;
  bool visible_ = true;
  int shape_ = 0;
  bool insert_ = false;
  int top_ = 1;  // the scrolling region
  int bottom_;
  Pen pen_;
  std::string last_glyph_;
  struct Saved {
    int row = 1;
    int col = 1;
    Pen pen;
  } saved_;
};

}  // namespace heatsink
