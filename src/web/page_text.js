// The screen as text for screen readers: a visually hidden copy of the 25
// rows, kept in step with the canvas, and a live region that says what
// changed once the keys stop for a moment. Part of the web edition's page
// (page.js); node's tests load its pure part.
const HeatsinkText = (() => {
  'use strict';

  const ANNOUNCE_MS = 300; // after the last change: a burst of keys is one announcement

  // Box lines, blocks and shades are pictures: read aloud they are only noise.
  const PICTURE = /[\u2500-\u259f]/g;

  // Each row's text as it should be read: blanks for pictures, no blanks at the end.
  function rowTexts(cells, glyphs, rows, cols) {
    const out = [];
    for (let r = 0; r < rows; ++r) {
      let text = '';
      for (let c = 0; c < cols; ++c) text += glyphs[cells[2 * (r * cols + c)]];
      out.push(text.replace(PICTURE, ' ').replace(/[\s\u00a0]+$/, ''));
    }
    return out;
  }

  // What to announce after a change: the rows that differ, in order, each
  // without its runs of blanks; nothing when only blank rows changed.
  function announcement(before, after) {
    const said = [];
    for (let r = 0; r < after.length; ++r) {
      if (after[r] === before[r]) continue;
      const text = after[r].replace(/\s+/g, ' ').trim();
      if (text) said.push(text);
    }
    return said.join('\n');
  }

  // Keeps copy (one element per row) in step, and speaks the changes in live.
  function mirror(copy, live, rows) {
    const lines = [];
    for (let r = 0; r < rows; ++r) {
      const line = document.createElement('div');
      copy.append(line);
      lines.push(line);
    }
    let shown = new Array(rows).fill('');
    let announced = shown;
    let timer = 0;
    return {
      update(texts) {
        for (let r = 0; r < rows; ++r) if (texts[r] !== shown[r]) lines[r].textContent = texts[r];
        shown = texts;
        clearTimeout(timer);
        timer = setTimeout(() => {
          const said = announcement(announced, shown);
          announced = shown;
          if (said) live.textContent = said;
        }, ANNOUNCE_MS);
      },
      // The first screen is read from the copy, not announced.
      first(texts) {
        this.update(texts);
        clearTimeout(timer);
        announced = texts;
      },
    };
  }

  return { rowTexts, announcement, mirror, ANNOUNCE_MS };
})();

if (typeof module !== 'undefined') module.exports = HeatsinkText;
