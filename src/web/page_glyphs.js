// Draws code page 437 glyphs into the cells of a 2D canvas: box-drawing
// lines, blocks and shades as rectangles on whole device pixels, so that
// neighbouring cells join without gaps at any scale; the rest by filling the
// glyph's outline, which the page carries (glyph_outlines.txt): the same
// look in every browser, and no font for the browser to find and load
// before the first screen. Part of the web edition's page (page.js).
const HeatsinkGlyphs = (() => {
  'use strict';

  let ctx = null;
  let cellW = 9;
  let cellH = 16;
  // Where in the cell's height the glyphs stand, as on a PC's text screen.
  const BASELINE = 0.78;

  // The outlines, 256 SVG paths in outline units (glyph_outlines.txt);
  // each made a Path2D when first drawn.
  let outlineText = [];
  const outlines = [];
  let unitsPerEm = 0;
  let advance = 0;
  // Outline units to device pixels, and where in its cell a glyph starts.
  let scale = 0;
  let left = 0;
  let baseline = 0;

  // The largest whole pixel size whose advance fits the cell (and no taller
  // than it), centred, on the baseline a PC font has.
  function fit() {
    if (!unitsPerEm) return;
    const size = Math.min(cellH, Math.floor((cellW * unitsPerEm) / advance));
    scale = size / unitsPerEm;
    left = (cellW - advance * scale) / 2;
    baseline = cellH * BASELINE;
  }

  function outline(code) {
    if (outlines[code] === undefined) {
      const path = outlineText[code];
      outlines[code] = path ? new Path2D(path) : null;
    }
    return outlines[code];
  }

  // Each outline is filled under a transform of its own, which is left in
  // place until something is drawn in device pixels: a call fewer per glyph.
  let transformed = false;
  function identity() {
    if (!transformed) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    transformed = false;
  }

  // A glyph the outlines lack, in whatever monospace font the browser has.
  function drawText(text, x, y) {
    identity();
    if (!ctx.font.endsWith(' monospace') || ctx.textAlign !== 'center') {
      ctx.font = Math.max(6, Math.floor(cellH * 0.8)) + 'px monospace';
      ctx.textAlign = 'center';
    }
    ctx.fillText(text, x + cellW / 2, y + cellH * BASELINE);
  }

  // Box-drawing codes 0xB3-0xDA: the weight of the line going up, right,
  // down and left from the middle of the cell (1 single, 2 double).
  const BOX = {
    0xB3: [1, 0, 1, 0], 0xB4: [1, 0, 1, 1], 0xB5: [1, 0, 1, 2], 0xB6: [2, 0, 2, 1],
    0xB7: [0, 0, 2, 1], 0xB8: [0, 0, 1, 2], 0xB9: [2, 0, 2, 2], 0xBA: [2, 0, 2, 0],
    0xBB: [0, 0, 2, 2], 0xBC: [2, 0, 0, 2], 0xBD: [2, 0, 0, 1], 0xBE: [1, 0, 0, 2],
    0xBF: [0, 0, 1, 1], 0xC0: [1, 1, 0, 0], 0xC1: [1, 1, 0, 1], 0xC2: [0, 1, 1, 1],
    0xC3: [1, 1, 1, 0], 0xC4: [0, 1, 0, 1], 0xC5: [1, 1, 1, 1], 0xC6: [1, 2, 1, 0],
    0xC7: [2, 1, 2, 0], 0xC8: [2, 2, 0, 0], 0xC9: [0, 2, 2, 0], 0xCA: [2, 2, 0, 2],
    0xCB: [0, 2, 2, 2], 0xCC: [2, 2, 2, 0], 0xCD: [0, 2, 0, 2], 0xCE: [2, 2, 2, 2],
    0xCF: [1, 2, 0, 2], 0xD0: [2, 1, 0, 1], 0xD1: [0, 2, 1, 2], 0xD2: [0, 1, 2, 1],
    0xD3: [2, 1, 0, 0], 0xD4: [1, 2, 0, 0], 0xD5: [0, 2, 1, 0], 0xD6: [0, 1, 2, 0],
    0xD7: [2, 1, 2, 1], 0xD8: [1, 2, 1, 2], 0xD9: [1, 0, 0, 1], 0xDA: [0, 1, 1, 0],
  };
  const SHADES = { 0xB0: 0.25, 0xB1: 0.5, 0xB2: 0.75 };

  // The lines of ─ (single) or ═ (double) across width pixels, as drawBox
  // draws them in one cell.
  function drawHorizontal(code, x, y, width) {
    identity();
    const lw = Math.max(1, Math.round(cellW / 8));
    const gap = Math.max(lw + 1, Math.round(cellW / 4));
    const cy = y + Math.floor((cellH - lw) / 2);
    if (code === 0xC4) ctx.fillRect(x, cy, width, lw);
    else for (const o of [-gap, gap]) ctx.fillRect(x, cy + o, width, lw);
  }

  function drawBox(x, y, arms) {
    const lw = Math.max(1, Math.round(cellW / 8));
    const gap = Math.max(lw + 1, Math.round(cellW / 4));
    const cx = x + Math.floor((cellW - lw) / 2);
    const cy = y + Math.floor((cellH - lw) / 2);
    const half = (w) => (w === 2 ? gap : 0);
    // dir: 0 up, 1 right, 2 down, 3 left; the perpendicular sides of an arm
    // are [before, after] in reading order (left/up first).
    for (let dir = 0; dir < 4; ++dir) {
      const weight = arms[dir];
      if (!weight) continue;
      const vertical = dir === 0 || dir === 2;
      const sides = vertical ? [arms[3], arms[1]] : [arms[0], arms[2]];
      const opposite = arms[(dir + 2) % 4];
      const offsets = weight === 2 ? [-gap, gap] : [0];
      for (const o of offsets) {
        // How far past the middle (negative: short of it) the line starts.
        let t0 = 0;
        if (weight === 2) {
          const near = o < 0 ? sides[0] : sides[1];
          const far = o < 0 ? sides[1] : sides[0];
          if (near) t0 = half(near);
          else if (far) t0 = -half(far);
        } else if (!opposite && (sides[0] || sides[1])) {
          const g = Math.max(half(sides[0]), half(sides[1]));
          t0 = sides[0] && sides[1] ? g : -g;
        }
        if (dir === 1) ctx.fillRect(cx + t0, cy + o, x + cellW - (cx + t0), lw);
        else if (dir === 3) ctx.fillRect(x, cy + o, cx - t0 + lw - x, lw);
        else if (dir === 2) ctx.fillRect(cx + o, cy + t0, lw, y + cellH - (cy + t0));
        else ctx.fillRect(cx + o, y, lw, cy - t0 + lw - y);
      }
    }
  }

  function drawGlyph(code, text, x, y) {
    const path = scale && outline(code);
    if (path) {
      ctx.setTransform(scale, 0, 0, -scale, x + left, y + baseline);
      transformed = true;
      ctx.fill(path);
      return;
    }
    identity();
    const arms = BOX[code];
    if (arms) return drawBox(x, y, arms);
    const halfW = Math.floor(cellW / 2);
    const halfH = Math.floor(cellH / 2);
    switch (code) {
      case 0xDB: return ctx.fillRect(x, y, cellW, cellH);
      case 0xDC: return ctx.fillRect(x, y + halfH, cellW, cellH - halfH);
      case 0xDD: return ctx.fillRect(x, y, halfW, cellH);
      case 0xDE: return ctx.fillRect(x + halfW, y, cellW - halfW, cellH);
      case 0xDF: return ctx.fillRect(x, y, cellW, halfH);
    }
    if (SHADES[code]) {
      ctx.globalAlpha = SHADES[code];
      ctx.fillRect(x, y, cellW, cellH);
      ctx.globalAlpha = 1;
      return;
    }
    drawText(text, x, y);
  }

  return {
    // Draws on context from now on, in cells of w x h device pixels; the
    // caller sets the fill colour.
    use(context, w, h) {
      ctx = context;
      transformed = false;
      cellW = w;
      cellH = h;
      fit();
    },
    // The outlines' text: comment lines (#), "em advance", then a path for
    // each code. Without them, glyphs are drawn in a monospace font.
    outlines(text) {
      const lines = text.split('\n');
      let at = 0;
      while (at < lines.length && lines[at].startsWith('#')) ++at;
      const head = (lines[at] || '').split(' ').map(Number);
      if (head.length !== 2 || !(head[0] > 0) || !(head[1] > 0)) return;
      unitsPerEm = head[0];
      advance = head[1];
      outlineText = lines.slice(at + 1, at + 257);
      outlines.length = 0;
      fit();
    },
    // One cell at (x, y); text is the glyph's Unicode form.
    glyph: drawGlyph,
    // Whether code is drawn without a font: as lines, blocks or an outline.
    fontFree: (code) => Boolean(BOX[code] || SHADES[code] || (code >= 0xDB && code <= 0xDF) ||
      (scale && outline(code))),
    // A run of ─ or ═ width pixels long, as the cells would draw it.
    horizontal: drawHorizontal,
    // Back to drawing in device pixels, after glyphs.
    identity,
  };
})();
