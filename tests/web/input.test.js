// The page's typed text (src/web/page_input.js): an input method's
// composition types only what it commits, and pastes are cut on character
// boundaries.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { textField, pastedText, cutLength } = require('../../src/web/page_input.js');

// Plays a browser's events on a key field; gives the text typed.
function play(events) {
  const typed = [];
  const field = textField((t) => typed.push(t));
  for (const [type, e] of events) {
    if (type === 'compositionstart') field.compositionStart(e);
    else if (type === 'compositionend') field.compositionEnd(e);
    else field.input(e);
  }
  return typed.join('');
}

const composing = (data) => ['input', { inputType: 'insertCompositionText', data, isComposing: true }];

test('a composition types its committed text once', () => {
  const cases = {
    // Chromium and Firefox: input events while composing, then compositionend.
    'digits 123 through an input method': [
      [['compositionstart', { data: '' }], composing('1'), composing('12'), composing('123'),
        ['compositionend', { data: '123' }]], '123'],
    // Romaji: k, then ka becomes か.
    'k then か': [
      [['compositionstart', { data: '' }], composing('k'), composing('か'), ['compositionend', { data: 'か' }]], 'か'],
    // Safari: compositionend first, then an input event that is not composing.
    'the commit after compositionend': [
      [['compositionstart', { data: '' }], composing('に'), ['compositionend', { data: 'に' }],
        ['input', { inputType: 'insertFromComposition', data: 'に', isComposing: false }]], 'に'],
    'a composition given up': [
      [['compositionstart', { data: '' }], composing('x'), ['compositionend', { data: '' }]], ''],
    // On-screen keyboards outside a composition.
    'text, a line break and a backspace': [
      [['input', { inputType: 'insertText', data: '7' }], ['input', { inputType: 'insertLineBreak', data: null }],
        ['input', { inputType: 'deleteContentBackward', data: null }]], '7\r\x7f'],
  };
  for (const [name, [events, typed]] of Object.entries(cases)) assert.strictEqual(play(events), typed, name);
});

test('the key field is emptied only outside a composition', () => {
  const field = textField(() => {});
  assert.strictEqual(field.compositionStart({}), false);
  assert.strictEqual(field.input({ inputType: 'insertCompositionText', data: 'k', isComposing: true }), false);
  assert.strictEqual(field.compositionEnd({ data: 'か' }), true);
  assert.strictEqual(field.input({ inputType: 'insertText', data: 'a' }), true);
});

test('a paste types Enter for each line break', () => {
  assert.strictEqual(pastedText('25\n30\r\n1.5\r.5'), '25\r30\r1.5\r.5');
});

test('a long paste is cut on character boundaries', () => {
  const bytes = new TextEncoder().encode('ab°Θ€𝄞');
  // a b (1 byte each), ° (2), Θ (2), € (3), 𝄞 (4): characters start at 0 1 2 4 6 9, end at 13.
  const starts = [0, 1, 2, 4, 6, 9, 13];
  for (let capacity = 1; capacity <= bytes.length; ++capacity) {
    const n = cutLength(bytes, capacity);
    const expected = Math.max(...starts.filter((s) => s <= capacity));
    assert.strictEqual(n, expected, 'capacity ' + capacity);
  }
  // Taken piece by piece, the characters come out whole.
  const pieces = [];
  for (let rest = bytes; rest.length;) {
    const n = cutLength(rest, 4);
    pieces.push(new TextDecoder('utf-8', { fatal: true }).decode(rest.subarray(0, n)));
    rest = rest.subarray(n);
  }
  assert.deepStrictEqual(pieces, ['ab°', 'Θ', '€', '𝄞']);
});
