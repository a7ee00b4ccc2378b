// The bytes xterm sends for a browser's key event, for the keys the program
// acts on, so that they reach its key decoder exactly as from a terminal;
// every other key is left to the browser. Part of the web edition's page
// (page.js); node's tests load it too.
const HeatsinkKeys = (() => {
  'use strict';

  // xterm's sequences: CSI 1 ; 5 x for Ctrl with an arrow, Home or End
  // (m = 1 + 1 Shift + 2 Alt + 4 Ctrl; the program knows Ctrl alone).
  const CURSOR_KEYS = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D',
    Home: 'H', End: 'F' };
  // The cursor keys the program also acts on with Ctrl: a word left and
  // right, and cutting the line at the cursor.
  const CTRL_CURSOR_KEYS = new Set(['ArrowRight', 'ArrowLeft', 'End']);
  const TILDE_KEYS = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6 };
  // Ctrl with these letters edits a typed line (K, N line ends; B, F words;
  // E cuts to the end; R insert; U erases the line) or breaks it (C). Other
  // control letters, such as Ctrl+L, P, S, D and O, are the browser's.
  const CONTROL_LETTERS = new Set(['b', 'c', 'e', 'f', 'k', 'n', 'r', 'u']);
  // The key that opens the Files panel: a function key, and the program
  // acts on none of those (its menus and the line editor ignore them).
  const FILES_KEY = 'F10';

  // A character the key types: one code point, not a named key.
  const isCharacter = (k) => typeof k === 'string' && k.length > 0 && [...k].length === 1;
  const altGraph = (e) => typeof e.getModifierState === 'function' && e.getModifierState('AltGraph');

  // The bytes xterm sends for a key the program acts on, or null for a key
  // left to the browser. onMac: Option is the Mac's key for typing
  // characters (the event's key is already the character it makes).
  function keyBytes(e, onMac = false) {
    const k = e.key;
    if (e.metaKey) return null;
    const plain = !e.shiftKey && !e.altKey && !e.ctrlKey;
    const onlyCtrl = e.ctrlKey && !e.shiftKey && !e.altKey;
    if (CURSOR_KEYS[k]) {
      if (plain) return '\x1b[' + CURSOR_KEYS[k];
      if (onlyCtrl && CTRL_CURSOR_KEYS.has(k)) return '\x1b[1;5' + CURSOR_KEYS[k];
      return null; // Alt+Left and Alt+Right go back and forward
    }
    if (TILDE_KEYS[k]) return plain ? '\x1b[' + TILDE_KEYS[k] + '~' : null;
    if (/^F\d+$/.test(k)) return null; // F5 reloads, F11 fills the screen, F12 the tools
    // Shift changes nothing of these, as in xterm; Shift+Tab moves the
    // focus back (the program has no use for it).
    const shiftOnly = !e.altKey && !e.ctrlKey;
    switch (k) {
      case 'Enter': return shiftOnly ? '\r' : null;
      case 'Backspace': return shiftOnly ? '\x7f' : null;
      case 'Tab': return plain ? '\t' : null;
      case 'Escape': return shiftOnly ? '\x1b' : null;
    }
    if (!isCharacter(k)) return null; // Dead, Process, Shift, ...
    // AltGraph (also as Ctrl+Alt on Windows) and the Mac's Option type the
    // character the layout gives, such as @ or a brace.
    if (altGraph(e) || (onMac && e.altKey && !e.ctrlKey)) return k;
    if (e.ctrlKey && !e.altKey) {
      const c = k.toLowerCase();
      if (e.shiftKey || !CONTROL_LETTERS.has(c)) return null; // Ctrl+Shift+R reloads
      return String.fromCharCode(c.charCodeAt(0) - 96);
    }
    if (e.altKey && !e.ctrlKey) {
      // Alt with a letter or digit: the code, not what the layout makes of it.
      const code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
      return code ? '\x1b' + (code[1] || code[2]).toLowerCase() : null;
    }
    if (e.ctrlKey) return null;
    return k;
  }

  return { bytesOf: keyBytes, FILES_KEY };
})();

if (typeof module !== 'undefined') module.exports = HeatsinkKeys;
