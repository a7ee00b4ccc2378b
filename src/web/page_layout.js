// The size of the screen's cells for the room the page gives it, and the
// panning that keeps the cursor in view when the room is too narrow for
// cells a person can read. Part of the web edition's page (page.js); node's
// tests load its pure part.
const HeatsinkLayout = (() => {
  'use strict';

  // The narrowest cell that stays readable: a phone held upright (390 CSS px
  // for 80 columns would give under 5) pans instead of shrinking further.
  const MIN_CELL_CSS = 6;

  // The largest whole-device-pixel cells of the PC's 9:16 shape that fit
  // width x height CSS px at ratio device px per CSS px, but never narrower
  // than MIN_CELL_CSS; pans says that the screen is wider than the room.
  function cellSize(width, height, ratio, cols, rows) {
    const scale = Math.min(width / (cols * 9), height / (rows * 16));
    let cellW = Math.floor(9 * scale * ratio);
    let cellH = Math.floor(16 * scale * ratio);
    const least = Math.ceil(MIN_CELL_CSS * ratio);
    if (cellW < least) {
      cellW = least;
      cellH = Math.max(cellH, Math.round((least * 16) / 9));
    }
    return { cellW, cellH, pans: (cellW * cols) / ratio > width + 0.5 };
  }

  // The scroll position that shows the cell from x to x + w (CSS px) in a
  // view of width view scrolled to left: unchanged when it shows already,
  // else the cell in the middle.
  function panTo(left, view, x, w) {
    if (x >= left && x + w <= left + view) return left;
    return Math.max(0, Math.round(x + w / 2 - view / 2));
  }

  return { cellSize, panTo, MIN_CELL_CSS };
})();

if (typeof module !== 'undefined') module.exports = HeatsinkLayout;
