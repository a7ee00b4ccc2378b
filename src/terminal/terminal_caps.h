// What the painter may assume of the terminal it paints on. Filled in by the
// back end (from terminfo on POSIX); the defaults are safe anywhere.
#pragma once

#include "terminal/glyph_set.h"
#include "terminal/pc_palette.h"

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
  // How the PC colours are given: the ANSI colours (themed by the
  // terminal), or their own values where it has 256 or direct colours.
  ColourMode colours = ColourMode::kAnsi16;
  // The cursor takes its colour by OSC 12 (and gives it back by OSC 112):
  // only where that is known to work.
  bool sets_cursor_colour = false;
};

}  // namespace heatsink
