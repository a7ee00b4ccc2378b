// What the painter may assume of the terminal it paints on. Filled in by the
// back end (from terminfo on POSIX); the defaults are safe anywhere.
#pragma once

#include "terminal/glyph_set.h"

namespace heatsink {

struct TerminalCaps {
  // Erased cells take the background in force (terminfo's bce). Without it
  // an erase shows the terminal's own default background, which may be any
  // colour, so blank cells are written as blanks.
  bool erases_in_background = false;
  // ECH (CSI n X) erases a run of cells within a row.
  bool erases_characters = false;
  // The line-drawing set (acsc, smacs, rmacs, enacs); used only where the
  // locale's character set lacks the box and block glyphs.
  LineDrawing line_drawing;
};

}  // namespace heatsink
