// Text that reaches the program other than by keys: an input method's or an
// on-screen keyboard's text (only what is committed) and pastes (cut into
// pieces on character boundaries). Part of the web edition's page (page.js);
// node's tests load it too.
const HeatsinkInput = (() => {
  'use strict';

  // The input events of a composition: their text is not typed yet.
  const COMPOSITION_INPUT = new Set(['insertCompositionText', 'deleteCompositionText',
    'insertFromComposition', 'deleteByComposition']);

  // Follows one key field's text events; send(text) gets each piece of text
  // typed. Each handler says whether the field may be emptied now (never
  // during a composition: the input method still edits its text there).
  function textField(send) {
    let composing = false;
    return {
      get composing() { return composing; },
      compositionStart() {
        composing = true;
        return false;
      },
      // The composition's text is typed once, as it is committed.
      compositionEnd(e) {
        composing = false;
        if (e.data) send(e.data);
        return true;
      },
      input(e) {
        if (composing || e.isComposing || COMPOSITION_INPUT.has(e.inputType)) return false;
        if (e.inputType === 'deleteContentBackward') send('\x7f');
        else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') send('\r');
        else if (e.inputType === 'insertText' && e.data) send(e.data);
        return true;
      },
    };
  }

  // A paste as typed: each line break is Enter, as a terminal's paste is.
  const pastedText = (text) => text.replace(/\r\n|\n/g, '\r');

  // How many of bytes (UTF-8) to take when at most capacity fit: never part
  // of a character, which the program would read as two unknown keys.
  function cutLength(bytes, capacity) {
    if (bytes.length <= capacity) return bytes.length;
    let n = capacity;
    while (n > 0 && (bytes[n] & 0xc0) === 0x80) --n; // bytes[n] goes on a character
    return n > 0 ? n : capacity;
  }

  return { textField, pastedText, cutLength };
})();

if (typeof module !== 'undefined') module.exports = HeatsinkInput;
