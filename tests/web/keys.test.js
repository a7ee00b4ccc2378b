// The page's key translation (src/web/page_keys.js): which keys are the
// program's and the bytes xterm sends for them; every other key is left to
// the browser (null).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { bytesOf, FILES_KEY } = require('../../src/web/page_keys.js');

// A keydown as the browser gives it; altGraph is getModifierState('AltGraph').
function key(k, { code = '', ctrl = false, alt = false, shift = false, meta = false, altGraph = false } = {}) {
  return { key: k, code, ctrlKey: ctrl, altKey: alt, shiftKey: shift, metaKey: meta,
    getModifierState: (m) => m === 'AltGraph' && altGraph };
}

test('keys the program acts on give the bytes a terminal sends', () => {
  const cases = [
    [key('a'), 'a'],
    [key('A', { shift: true }), 'A'],
    [key('é'), 'é'],
    [key('Enter'), '\r'],
    [key('Backspace'), '\x7f'],
    [key('Tab'), '\t'],
    [key('Escape'), '\x1b'],
    [key('ArrowUp'), '\x1b[A'],
    [key('ArrowLeft', { ctrl: true }), '\x1b[1;5D'],
    [key('ArrowRight', { ctrl: true }), '\x1b[1;5C'],
    [key('End', { ctrl: true }), '\x1b[1;5F'],
    [key('Home'), '\x1b[H'],
    [key('Insert'), '\x1b[2~'],
    [key('Delete'), '\x1b[3~'],
    [key('PageDown'), '\x1b[6~'],
    // The line editor's control letters, and Ctrl+C's break.
    [key('r', { ctrl: true, code: 'KeyR' }), '\x12'],
    [key('c', { ctrl: true, code: 'KeyC' }), '\x03'],
    [key('u', { ctrl: true, code: 'KeyU' }), '\x15'],
    [key('K', { ctrl: true, code: 'KeyK' }), '\x0b'],
    // Alt with a letter is the key's code, whatever the layout makes of it.
    [key('ø', { alt: true, code: 'KeyO' }), '\x1bo'],
    [key('1', { alt: true, code: 'Digit1' }), '\x1b1'],
  ];
  for (const [e, bytes] of cases) assert.strictEqual(bytesOf(e), bytes, JSON.stringify(e));
});

test('keys the browser acts on stay the browser\'s', () => {
  const cases = [
    key('F5'), key('F11'), key('F12'), key('F1'),
    key('R', { ctrl: true, shift: true, code: 'KeyR' }), // reload without the cache
    key('l', { ctrl: true, code: 'KeyL' }), key('p', { ctrl: true, code: 'KeyP' }),
    key('s', { ctrl: true, code: 'KeyS' }), key('d', { ctrl: true, code: 'KeyD' }),
    key('o', { ctrl: true, code: 'KeyO' }), key('v', { ctrl: true, code: 'KeyV' }),
    key('ArrowLeft', { alt: true }), key('ArrowRight', { alt: true }),
    key('Tab', { shift: true }), key('c', { meta: true, code: 'KeyC' }),
    key('Shift'), key('Dead'), key('Process'),
  ];
  for (const e of cases) assert.strictEqual(bytesOf(e), null, JSON.stringify(e));
});

test('AltGraph and the Mac\'s Option type the character the layout gives', () => {
  // German layout: AltGr+Q is @ (Windows reports it as Ctrl+Alt too).
  assert.strictEqual(bytesOf(key('@', { code: 'KeyQ', altGraph: true })), '@');
  assert.strictEqual(bytesOf(key('@', { code: 'KeyQ', ctrl: true, alt: true, altGraph: true })), '@');
  assert.strictEqual(bytesOf(key('{', { code: 'Digit7', altGraph: true })), '{');
  // A Mac's German layout: Option+L is @.
  assert.strictEqual(bytesOf(key('@', { code: 'KeyL', alt: true }), true), '@');
  // The same key elsewhere is Alt+L.
  assert.strictEqual(bytesOf(key('@', { code: 'KeyL', alt: true }), false), '\x1bl');
});

test('the Files key is one the program has no use for', () => {
  assert.strictEqual(bytesOf(key(FILES_KEY)), null);
});
