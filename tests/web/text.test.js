// The screen as text (src/web/page_text.js), the screen layout
// (src/web/page_layout.js) and the failure net (src/web/page_guard.js).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { rowTexts, announcement } = require('../../src/web/page_text.js');
const { cellSize, panTo, MIN_CELL_CSS } = require('../../src/web/page_layout.js');
const { isProgramFailure, run } = require('../../src/web/page_guard.js');

test('rows read as their text, without box lines or trailing blanks', () => {
  const glyphs = Array.from({ length: 256 }, (_, c) => String.fromCharCode(c));
  glyphs[0xc4] = '─';
  glyphs[0xb3] = '│';
  const cells = new Uint8Array(2 * 2 * 6);
  [...'\xb3Tj \xc4 '].forEach((c, i) => { cells[2 * i] = c.charCodeAt(0); });
  [...'  ok  '].forEach((c, i) => { cells[2 * (6 + i)] = c.charCodeAt(0); });
  assert.deepStrictEqual(rowTexts(cells, glyphs, 2, 6), [' Tj', '  ok']);
});

test('an announcement says the rows that changed', () => {
  const before = ['MAIN MENU', '1 Calculations', '', 'SELECT DESIRED OPTION'];
  assert.strictEqual(announcement(before, ['MAIN MENU', '1 Calculations', '', 'SELECT   OPTION  1']),
    'SELECT OPTION 1');
  assert.strictEqual(announcement(before, ['Method A', '', 'Enter value for Tj', 'SELECT DESIRED OPTION']),
    'Method A\nEnter value for Tj');
  assert.strictEqual(announcement(before, before), '');
});

test('cells fill the room, but never under the readable width: then the screen pans', () => {
  const cases = [
    // width, height (CSS px), device px per CSS px
    [1000, 564, 1], [740, 324, 2], [390, 808, 3], [390, 808, 2], [320, 500, 1],
  ];
  for (const [w, h, ratio] of cases) {
    const { cellW, cellH, pans } = cellSize(w, h, ratio, 80, 25);
    const screenW = (cellW * 80) / ratio;
    const screenH = (cellH * 25) / ratio;
    const label = JSON.stringify({ w, h, ratio, cellW, cellH, pans });
    assert(cellW / ratio >= MIN_CELL_CSS, label);
    assert(Math.abs(cellH / cellW - 16 / 9) < 0.15, label);
    assert.strictEqual(pans, screenW > w + 0.5, label);
    if (!pans) {
      assert(screenH <= h && (screenW > 0.9 * w || screenH > 0.9 * h), 'fills its room: ' + label);
    }
  }
  assert.strictEqual(cellSize(390, 808, 3, 80, 25).pans, true);
});

test('panning keeps the cursor cell in view', () => {
  assert.strictEqual(panTo(0, 390, 100, 6), 0);
  assert.strictEqual(panTo(0, 390, 450, 6), 258);
  assert.strictEqual(panTo(200, 390, 10, 6), 0);
});

test('a trap is the program\'s failure; an orderly end or a page error is not', () => {
  const trap = new WebAssembly.RuntimeError('unreachable');
  assert.strictEqual(isProgramFailure(trap), true);
  const fromWasm = new TypeError('x');
  fromWasm.stack = 'TypeError: x\n    at wasm://wasm/00a1b2c3:wasm-function[12]:0x1f0';
  assert.strictEqual(isProgramFailure(fromWasm), true);
  assert.strictEqual(isProgramFailure(new TypeError('x of undefined')), false);
  assert.strictEqual(isProgramFailure('unwind'), false);
  assert.strictEqual(isProgramFailure({ name: 'ExitStatus', status: 0 }), false);
  const failed = [];
  run(() => { throw trap; }, (e) => failed.push(e));
  run(() => { throw 'unwind'; }, (e) => failed.push(e));
  assert.strictEqual(run(() => 7, (e) => failed.push(e)), 7);
  assert.deepStrictEqual(failed, [trap]);
});
