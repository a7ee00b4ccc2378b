// The bytes xterm sends for a browser's key event, so that keys reach the
// program's key decoder exactly as from a terminal. Part of the web
// edition's page (page.js).
const HeatsinkKeys = (() => {
  'use strict';

  // xterm's sequences: SS3 P-S for F1-F4, CSI n ~ for the rest; with Shift,
  // Alt or Ctrl held, CSI 1 ; m or CSI n ; m (m = 1 + 1 Shift + 2 Alt + 4 Ctrl).
  const FUNCTION_KEYS = {
    F1: 'P', F2: 'Q', F3: 'R', F4: 'S', F5: 15, F6: 17, F7: 18, F8: 19, F9: 20, F10: 21,
    F11: 23, F12: 24,
  };
  const CURSOR_KEYS = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D',
    Home: 'H', End: 'F' };
  const TILDE_KEYS = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6 };

  // The bytes xterm sends for a key, or null for a key left to the browser.
  function keyBytes(e) {
    const k = e.key;
    const m = 1 + (e.shiftKey ? 1 : 0) + (e.altKey ? 2 : 0) + (e.ctrlKey ? 4 : 0);
    const letter = CURSOR_KEYS[k] || (typeof FUNCTION_KEYS[k] === 'string' && FUNCTION_KEYS[k]);
    if (letter) {
      if (m > 1) return '\x1b[1;' + m + letter;
      return (CURSOR_KEYS[k] ? '\x1b[' : '\x1bO') + letter;
    }
    const number = TILDE_KEYS[k] || FUNCTION_KEYS[k];
    if (number) return '\x1b[' + number + (m > 1 ? ';' + m : '') + '~';
    switch (k) {
      case 'Enter': return '\r';
      case 'Backspace': return '\x7f';
      case 'Tab': return e.shiftKey ? '\x1b[Z' : '\t';
      case 'Escape': return '\x1b';
    }
    if (k.length !== 1 || e.metaKey) return null;
    if (e.ctrlKey && !e.altKey) {
      const c = k.toLowerCase();
      if (c === 'v') return null; // the browser's paste
      if (c >= 'a' && c <= 'z') return String.fromCharCode(c.charCodeAt(0) - 96);
      return null;
    }
    if (e.altKey && !e.ctrlKey) {
      // Alt with a letter or digit: the code, not what the layout makes of it.
      const code = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code);
      return code ? '\x1b' + (code[1] || code[2]).toLowerCase() : null;
    }
    if (e.ctrlKey) return null; // AltGr combinations come as input events
    return k;
  }

  return { bytesOf: keyBytes };
})();
