// The page around the web edition: draws the cells the program presents on a
// canvas (and as text for screen readers), turns keyboard, paste and
// on-screen keyboard input into the bytes a terminal would send, and says
// plainly when the run has ended; the saved files and the Files panel are
// page_files.js's. Linked in front of the program (--pre-js), with
// page_keys.js, page_input.js, page_text.js, page_layout.js, page_guard.js,
// page_glyphs.js and page_files.js.
performance.mark('heatsink:script-start');
(function () {
  'use strict';

  const ROWS = 25;
  const COLS = 80;
  const BLINK_MS = 267; // the PC's text blink: about 1.9 on-off cycles a second

  // The 16 PC text colours, in the PC's own order (1 is blue, 4 red), as CSS
  // colours: the program's own table (terminal/pc_palette.h), taken once it
  // runs.
  let PALETTE = null;

  const shown = new Uint8Array(ROWS * COLS * 2); // what the canvas shows: code, colours
  const cursor = { row: 1, col: 1, shape: 0 };
  let glyphs = null;
  let blinkOn = true;
  let canvas = null;
  let ctx = null;
  let cellW = 9;
  let cellH = 16;
  let started = false;
  let pans = false; // the screen is wider than its room: the stage scrolls
  let steady = false; // blinking shown steadily (prefers-reduced-motion)

  // ---- keys -----------------------------------------------------------
  const input = []; // chunks of bytes, each a whole key or a whole paste
  let wakeProgram = null;
  let programEnded = false;
  const encoder = new TextEncoder();
  // For the latency benchmark: when the keys now waiting were pressed.
  const pressTimes = [];
  const latencies = [];

  function sendBytes(bytes, pressedAt) {
    if (programEnded || bytes.length === 0) return;
    input.push(bytes);
    if (pressedAt !== undefined && page.measureLatency) pressTimes.push(pressedAt);
    if (wakeProgram) {
      const wake = wakeProgram;
      wakeProgram = null;
      HeatsinkGuard.run(wake, stopped);
    }
  }
  function sendText(text, pressedAt) { sendBytes(encoder.encode(text), pressedAt); }

  // The Mac types characters with Option, where other systems have AltGr.
  const onMac = /Mac|iPhone|iPad/.test((navigator.userAgentData && navigator.userAgentData.platform) ||
    navigator.platform || '');

  // The key that opens the Files panel from the keyboard, and closes it.
  const isFilesKey = (e) => e.key === HeatsinkKeys.FILES_KEY && !e.ctrlKey && !e.altKey && !e.metaKey &&
    !e.shiftKey;

  function onKeyDown(e) {
    // An input method's keys: its text comes at compositionend (keyField).
    if (e.isComposing || e.keyCode === 229 || e.key === 'Process') return;
    if (isFilesKey(e)) {
      e.preventDefault();
      HeatsinkFiles.toggle(!HeatsinkFiles.isOpen());
      return;
    }
    const bytes = HeatsinkKeys.bytesOf(e, onMac);
    if (bytes === null) return; // the browser's
    e.preventDefault();
    sendText(bytes, e.timeStamp);
  }

  // On-screen keyboards and input methods deliver text, not keys: only
  // what they commit is typed (HeatsinkInput.textField, made with the page).
  let keyField = null;
  const emptied = (area, clear) => { if (clear) area.value = ''; };

  function onPaste(e) {
    e.preventDefault();
    const text = (e.clipboardData || window.clipboardData).getData('text');
    sendText(HeatsinkInput.pastedText(text));
  }

  // ---- drawing --------------------------------------------------------
  function isBlank(code) { return code === 32 || code === 0 || code === 255; }

  function glyphVisible(code, attr) { return !isBlank(code) && (blinkOn || !(attr & 0x80)); }

  // Draws cells [c0, c1) of a row (0-based) from what is shown: backgrounds
  // in runs, then each glyph in its colour.
  function drawSpan(row, c0, c1) {
    const base = row * COLS;
    const y = row * cellH;
    for (let c = c0; c < c1;) {
      const bg = (shown[2 * (base + c) + 1] >> 4) & 7;
      let end = c + 1;
      while (end < c1 && ((shown[2 * (base + end) + 1] >> 4) & 7) === bg) ++end;
      ctx.fillStyle = PALETTE[bg];
      ctx.fillRect(c * cellW, y, (end - c) * cellW, cellH);
      c = end;
    }
    let colour = -1;
    for (let c = c0; c < c1;) {
      const code = shown[2 * (base + c)];
      const attr = shown[2 * (base + c) + 1];
      if (!glyphVisible(code, attr)) { ++c; continue; }
      if ((attr & 15) !== colour) {
        colour = attr & 15;
        ctx.fillStyle = PALETTE[colour];
      }
      if (code === 0xC4 || code === 0xCD) {
        // A run of horizontal lines is drawn as one line (or two).
        let end = c + 1;
        while (end < c1 && shown[2 * (base + end)] === code && shown[2 * (base + end) + 1] === attr) ++end;
        HeatsinkGlyphs.horizontal(code, c * cellW, y, (end - c) * cellW);
        c = end;
        continue;
      }
      HeatsinkGlyphs.glyph(code, glyphs[code], c * cellW, y);
      ++c;
    }
    HeatsinkGlyphs.identity();
    if (cursor.shape && blinkOn && cursor.row === row + 1 && cursor.col > c0 && cursor.col <= c1) {
      // Overwrite mode shows an underline, insert mode the lower half.
      const attr = shown[2 * (base + cursor.col - 1) + 1];
      const h = cursor.shape === 1 ? Math.max(2, Math.round(cellH / 8)) : Math.ceil(cellH / 2);
      ctx.fillStyle = PALETTE[attr & 15];
      ctx.fillRect((cursor.col - 1) * cellW, y + cellH - h, cellW, h);
    }
  }

  function drawCell(i) { drawSpan(Math.floor(i / COLS), i % COLS, (i % COLS) + 1); }

  function drawAll() { for (let r = 0; r < ROWS; ++r) drawSpan(r, 0, COLS); }

  // The window's width or height in CSS pixels, found with media queries:
  // reading innerWidth would lay the page out (and load its fonts) before
  // the first screen could be drawn.
  function windowSize(feature, hint) {
    const fits = (px) => window.matchMedia('(min-' + feature + ': ' + px + 'px)').matches;
    if (hint > 0 && fits(hint) && !fits(hint + 1)) return hint;
    let low = 0; // fits
    let high = 1 << 15; // does not
    while (high - low > 1) {
      const mid = (low + high) >> 1;
      if (fits(mid)) low = mid;
      else high = mid;
    }
    return low;
  }

  // The largest whole-pixel cells of the PC's 9:16 shape that fit the stage,
  // but none too narrow to read (HeatsinkLayout): then the stage pans.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    let width;
    let height;
    if (started) {
      // The stage is what the bar and the open panel leave (shell.html: the
      // panel is beside the screen, or below it in a narrow or upright window).
      const stage = document.getElementById('stage');
      width = stage.clientWidth;
      height = stage.clientHeight;
    } else {
      // Before the first screen, the window less the bar, without laying out.
      width = windowSize('width', window.outerWidth);
      height = windowSize('height', window.outerHeight) - 36;
    }
    const size = HeatsinkLayout.cellSize(width, height, ratio, COLS, ROWS);
    cellW = size.cellW;
    cellH = size.cellH;
    pans = size.pans;
    canvas.width = cellW * COLS;
    canvas.height = cellH * ROWS;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    HeatsinkGlyphs.use(ctx, cellW, cellH);
    if (started) {
      drawAll();
      followCursor();
    }
  }

  // Keeps the cursor's cell in view while the stage pans.
  function followCursor() {
    if (!pans) return;
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    stage.scrollLeft = HeatsinkLayout.panTo(stage.scrollLeft, stage.clientWidth,
      ((cursor.col - 1) * cellW) / ratio, cellW / ratio);
  }

  // ---- the screen as text ---------------------------------------------
  let screenText = null; // HeatsinkText.mirror, once the first screen is out
  const rowTexts = new Array(ROWS).fill(''); // what the text copy has
  const rowsChanged = new Set();
  let textTimer = 0;
  // The copy is brought up to date once the keys pause this long: while
  // they come fast, its layout would otherwise fall to the next key.
  const TEXT_MS = 50;

  const textOfRow = (r) => HeatsinkText.rowTexts(shown.subarray(2 * r * COLS, 2 * (r + 1) * COLS), glyphs, 1, COLS)[0];

  // The text copy follows the canvas a moment after each change, off the
  // key's own way to the screen.
  function updateText() {
    for (const r of rowsChanged) rowTexts[r] = textOfRow(r);
    rowsChanged.clear();
    screenText.update(rowTexts.slice());
  }
  function textChanged(row) {
    if (!screenText) return; // the first screen's text is taken whole
    rowsChanged.add(row);
    clearTimeout(textTimer);
    textTimer = setTimeout(updateText, TEXT_MS);
  }

  function present(ptr, row, col, shape) {
    if (!started) performance.mark('heatsink:first-present');
    const cells = HEAPU8.subarray(ptr, ptr + shown.length);
    const old = (cursor.row - 1) * COLS + (cursor.col - 1);
    cursor.row = row;
    cursor.col = col;
    cursor.shape = shape;
    if (!started) {
      // The first screen is drawn whole: nothing to compare it with.
      shown.set(cells);
      drawAll();
    }
    for (let r = 0; started && r < ROWS; ++r) {
      let first = -1;
      let last = -1;
      for (let i = r * COLS; i < (r + 1) * COLS; ++i) {
        if (shown[2 * i] === cells[2 * i] && shown[2 * i + 1] === cells[2 * i + 1]) continue;
        shown[2 * i] = cells[2 * i];
        shown[2 * i + 1] = cells[2 * i + 1];
        if (first < 0) first = i - r * COLS;
        last = i - r * COLS;
      }
      if (first >= 0) {
        drawSpan(r, first, last + 1);
        textChanged(r);
      }
    }
    drawCell(old);
    drawCell((row - 1) * COLS + (col - 1));
    if (pans) followCursor();
    if (!started) {
      started = true;
      page.firstScreenAt = performance.now();
      performance.mark('heatsink:first-screen');
      // The key field, the Files panel and the file store come once this
      // screen is painted (until then keys reach the page through the
      // document).
      requestAnimationFrame(() => setTimeout(() => {
        document.body.classList.add('screen-shown');
        // F10 may have opened the Files panel meanwhile: it keeps the keyboard.
        if (!HeatsinkFiles.hasFocus()) focusScreen();
        HeatsinkFiles.setUp({ focusScreen, layout });
        for (let r = 0; r < ROWS; ++r) rowTexts[r] = textOfRow(r);
        screenText = HeatsinkText.mirror(document.getElementById('screen-text'),
          document.getElementById('announce'), ROWS);
        screenText.first(rowTexts.slice());
        // Leaving the page while the program runs loses its screen: ask first.
        window.addEventListener('beforeunload', askBeforeLeaving);
      }, 0));
    }
    if (pressTimes.length && page.measureLatency) {
      const drawnAt = performance.now();
      const pressed = pressTimes.splice(0);
      // The animation frame after the drawing is the one that shows it; its
      // time is when that frame began.
      requestAnimationFrame((frameAt) => {
        for (const t of pressed) latencies.push({ at: t, drawn: drawnAt - t, frame: frameAt - t });
      });
    }
  }

  function blink() {
    if (steady && blinkOn) return;
    blinkOn = steady || !blinkOn;
    for (let i = 0; i < ROWS * COLS; ++i) if (shown[2 * i + 1] & 0x80) drawCell(i);
    if (cursor.shape) drawCell((cursor.row - 1) * COLS + (cursor.col - 1));
  }

  // ---- the end and the bell -------------------------------------------
  let audio = null;
  function bell() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 800;
      gain.gain.value = 0.1;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) { /* no sound on this device */ }
  }

  function askBeforeLeaving(e) {
    // A run that ended before the page got this far has nothing to lose.
    if (programEnded) return;
    e.preventDefault();
    e.returnValue = ''; // what older browsers look for
  }

  // The run is over: the final screen stays, and the bar says so plainly.
  function ended(exitStatus, why = 'heatsink has ended.') {
    if (programEnded) return;
    programEnded = true;
    wakeProgram = null;
    page.exitStatus = exitStatus;
    input.length = 0;
    window.removeEventListener('beforeunload', askBeforeLeaving);
    document.body.classList.add('ended');
    document.getElementById('end-note').textContent = why;
    const again = document.getElementById('again');
    again.style.display = 'inline-block';
    again.focus();
  }

  // A trap or an abort of the program (HeatsinkGuard, Module.onAbort).
  function stopped(error) {
    if (error !== undefined) console.error('heatsink stopped unexpectedly:', error);
    page.stoppedUnexpectedly = true;
    ended(1, 'heatsink stopped unexpectedly.');
  }

  function focusScreen() {
    if (!programEnded) document.getElementById('keys').focus({ preventScroll: true });
  }

  // ---- what the program calls (web_terminal.cpp) ------------------------
  const page = {
    firstScreenAt: null,
    measureLatency: false, // the benchmark's switch
    exitStatus: null,
    stoppedUnexpectedly: false,
    present,
    waitForInput(wakeUp) {
      if (programEnded) return; // a run that failed stays asleep
      if (input.length) wakeUp();
      else wakeProgram = wakeUp;
    },
    takeInput(buffer, capacity) {
      if (!input.length) return 0;
      let chunk = input[0];
      // A piece of a long paste ends on a character boundary.
      const length = HeatsinkInput.cutLength(chunk, capacity);
      if (length < chunk.length) {
        input[0] = chunk.subarray(length);
        chunk = chunk.subarray(0, length);
      } else {
        input.shift();
      }
      HEAPU8.set(chunk, buffer);
      return chunk.length;
    },
    discardInput() { input.length = 0; pressTimes.length = 0; },
    bell,
    ended,

    // For the tests: the cells as the canvas shows them, in the screen
    // model's dump format (25 rows of text, a blank line, 25 rows of colours).
    dump() {
      if (!page.firstScreenAt) return null;
      let text = '';
      let attrs = '';
      for (let r = 0; r < ROWS; ++r) {
        let runs = [];
        let start = 0;
        for (let c = 0; c < COLS; ++c) {
          text += glyphs[shown[2 * (r * COLS + c)]];
          const a = shown[2 * (r * COLS + c) + 1];
          const next = c + 1 < COLS ? shown[2 * (r * COLS + c + 1) + 1] : -1;
          if (next === a) continue;
          runs.push((start + 1) + '-' + (c + 1) + ' ' + (a & 15) + '/' + ((a >> 4) & 7) +
            (a & 0x80 ? '*' : ''));
          start = c + 1;
        }
        text += '\n';
        attrs += runs.join(', ') + '\n';
      }
      return text + '\n' + attrs;
    },
    modelDump() { return UTF8ToString(Module._heatsink_model_dump()); },
    // The codes with a glyph that the page draws in a browser font.
    glyphsInFont() {
      const codes = [];
      for (let code = 0; code < 256; ++code) if (!isBlank(code) && !HeatsinkGlyphs.fontFree(code)) codes.push(code);
      return codes;
    },
    cursor() { return Object.assign({}, cursor); },
    latencies() { return latencies.slice(); },
    clearLatencies() { latencies.length = 0; },
    keyBytes: (e) => HeatsinkKeys.bytesOf(e, onMac),
    sendText,
    // A deliberate trap in the program's WebAssembly, as a fault would give.
    testTrap() { Module._heatsink_test_trap(); },
    files: () => HeatsinkFiles.list(),
    filesSynced: () => HeatsinkFiles.synced(),
    memory() {
      return { bytes: wasmMemory.buffer.byteLength, heapInUse: Module._heatsink_heap_in_use() };
    },
  };
  Module.heatsinkPage = page;
  window.heatsinkPage = page;

  function prepareCanvas() {
    canvas = document.getElementById('screen');
    ctx = canvas.getContext('2d', { alpha: false });
    layout();
    performance.mark('heatsink:canvas-ready');
  }

  // The module is compiled by the page's first script (shell.html); a page
  // not finished for a fast start still has it in the loader's data: URL.
  function compileFromLoader() {
    return fetch(wasmBinaryFile).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  }

  Module.instantiateWasm = function (imports, receiveInstance) {
    HeatsinkGuard.watch(window, stopped);
    const module = window.heatsinkModule || compileFromLoader();
    // The canvas and its font are made ready while the code compiles.
    prepareCanvas();
    module.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => {
      performance.mark('heatsink:instantiated');
      HeatsinkGuard.run(() => receiveInstance(instance, null), stopped);
    }, stopped);
    return {};
  };

  // Should the program itself fail (it should not), the page says so and
  // offers to start again rather than freeze: an abort, a trap while a key
  // wakes it (sendBytes), or one that reaches the window some other way
  // (HeatsinkGuard.watch, from instantiateWasm on).
  Module.onAbort = () => stopped();

  Module.onRuntimeInitialized = function () {
    performance.mark('heatsink:runtime-ready');
    // The program's saves and loads (web_file_store.cpp); page_files.js is
    // read after this script.
    Module.heatsinkFiles = HeatsinkFiles;
    glyphs = UTF8ToString(Module._heatsink_glyph_table()).split('\n').slice(0, 256);
    const rgb = Module._heatsink_palette();
    PALETTE = Array.from({ length: 16 }, (_, i) => '#' + Array.from(HEAPU8.subarray(rgb + 3 * i, rgb + 3 * i + 3),
      (v) => v.toString(16).padStart(2, '0')).join(''));
    const outlines = Module._heatsink_glyph_outlines();
    HeatsinkGlyphs.outlines(new TextDecoder().decode(
      HEAPU8.subarray(outlines, outlines + Module._heatsink_glyph_outlines_size())));
    if (!ctx) prepareCanvas();
    window.addEventListener('resize', layout);
    // Blinking text shows steadily for those who ask for less motion.
    const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
    steady = lessMotion.matches;
    lessMotion.addEventListener('change', () => { steady = lessMotion.matches; blink(); });
    setInterval(blink, BLINK_MS);
    const keys = document.getElementById('keys');
    keyField = HeatsinkInput.textField((text) => sendText(text));
    keys.addEventListener('keydown', onKeyDown);
    // Keys pressed while something else has the focus (a click beside the
    // screen) are the program's too; in the Files panel opened by the
    // keyboard they are the panel's, but for the key that closes it.
    document.addEventListener('keydown', (e) => {
      if (e.target === keys) return;
      // F10 closes the panel from anywhere; so does Escape once the focus
      // has left it (the panel takes its own Escape).
      const closing = HeatsinkFiles.isOpen() && e.key === 'Escape';
      if (isFilesKey(e) || closing) {
        e.preventDefault();
        HeatsinkFiles.toggle(!HeatsinkFiles.isOpen());
        return;
      }
      if (programEnded || HeatsinkFiles.hasFocus()) return;
      onKeyDown(e);
      if (e.defaultPrevented && !HeatsinkFiles.hasFocus()) focusScreen();
    });
    keys.addEventListener('compositionstart', () => keyField.compositionStart());
    keys.addEventListener('compositionend', (e) => emptied(keys, keyField.compositionEnd(e)));
    keys.addEventListener('input', (e) => emptied(keys, keyField.input(e)));
    keys.addEventListener('paste', onPaste);
    document.addEventListener('paste', (e) => {
      if (e.target !== keys && !programEnded) onPaste(e);
    });
    // A tap or click on the screen gives the key field the keyboard (and
    // brings up the on-screen keyboard on a touch device, which opens it
    // only for a focus given while the tap is handled). The press itself
    // would move the focus to the stage, so it is kept from doing that.
    const stage = document.getElementById('stage');
    stage.addEventListener('mousedown', (e) => {
      e.preventDefault();
      focusScreen();
    });
    for (const type of ['touchend', 'pointerup', 'click']) stage.addEventListener(type, focusScreen);
    // A new run begins once every save has reached the store.
    document.getElementById('again').addEventListener('click', () => {
      HeatsinkFiles.settled().then(() => location.reload());
    });
    performance.mark('heatsink:page-ready');
  };
})();
