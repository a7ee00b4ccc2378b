// How each code page 437 glyph is written to the terminal: in UTF-8; or, in
// a legacy character set, the set's own character where it has one, else
// the terminal's line-drawing character (terminfo acsc, entered with smacs
// and left with rmacs), else a one-cell ASCII stand-in. Every glyph stays
// one cell, so every screen keeps its layout.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace heatsink {

// The terminal's line-drawing set, from its terminfo description.
struct LineDrawing {
  std::string pairs;  // acsc: VT100 character, then the terminal's, pair after pair
  std::string enter;  // smacs
  std::string exit;   // rmacs
  std::string start;  // enacs: makes the set ready, once, where a terminal needs it
};

class GlyphSet {
 public:
  // UTF-8 (the default).
  GlyphSet();
  // A legacy set: `native[code]` is the code's glyph in that set (empty
  // where it has none).
  GlyphSet(const std::array<std::string, 256>& native, const LineDrawing& line_drawing);

  std::string_view Bytes(std::uint8_t code) const { return bytes_[code]; }
  // Whether the code is written inside the line-drawing set.
  bool InLineDrawing(std::uint8_t code) const { return line_drawing_[code]; }
  bool UsesLineDrawing() const { return line_drawing_.any(); }
  std::string_view EnterLineDrawing() const { return enter_; }
  std::string_view ExitLineDrawing() const { return exit_; }
  std::string_view StartLineDrawing() const { return start_; }

 private:
  std::array<std::string, 256> bytes_;
  std::bitset<256> line_drawing_;
  std::string enter_;
  std::string exit_;
  std::string start_;
};

// The one-cell ASCII stand-in for a code where the terminal has no glyph:
// the code itself from 32 to 126, '+' '-' '|' for box lines, '#' for
// blocks, the plain letter for an accented one, and a look-alike for the
// rest (the table in glyph_set.cpp, also in the README).
char AsciiStandIn(std::uint8_t code);
// The VT100 line-drawing character that draws a code (box lines, blocks and
// a few symbols), or 0 where there is none.
char LineDrawingCharacter(std::uint8_t code);

}  // namespace heatsink
