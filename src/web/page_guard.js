// Keeps a failure of the program from freezing the page silently: a trap or
// an abort in its WebAssembly, however it reaches the page (a key's wake-up,
// a timer, a promise), ends the run with a plain message. Part of the web
// edition's page (page.js); node's tests load its pure part.
const HeatsinkGuard = (() => {
  'use strict';

  // The ways the loader ends a run on purpose: not failures.
  const isOrderlyEnd = (e) => e === 'unwind' || (e !== null && typeof e === 'object' && e.name === 'ExitStatus');

  // Whether an uncaught error is the program's failure rather than the page's:
  // a trap (RuntimeError), or an error thrown with WebAssembly on its stack.
  function isProgramFailure(e) {
    if (e === null || typeof e !== 'object' || isOrderlyEnd(e)) return false;
    if (typeof WebAssembly !== 'undefined' && e instanceof WebAssembly.RuntimeError) return true;
    return /wasm-function|wasm:\/\//.test(String(e.stack || ''));
  }

  // Runs call, a call into the program; if it throws (not an orderly end),
  // failed gets the error.
  function run(call, failed) {
    try {
      return call();
    } catch (e) {
      if (!isOrderlyEnd(e)) failed(e);
      return undefined;
    }
  }

  // The last net: program failures nobody caught.
  function watch(win, failed) {
    win.addEventListener('error', (e) => {
      if (!isProgramFailure(e.error)) return;
      e.preventDefault();
      failed(e.error);
    });
    win.addEventListener('unhandledrejection', (e) => {
      if (!isProgramFailure(e.reason)) return;
      e.preventDefault();
      failed(e.reason);
    });
  }

  return { isProgramFailure, run, watch };
})();

if (typeof module !== 'undefined') module.exports = HeatsinkGuard;
