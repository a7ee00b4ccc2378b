// The page around the web edition: draws the cells the program presents on a
// canvas, turns keyboard, paste and on-screen keyboard input into the bytes a
// terminal would send, keeps the saved files in the browser's file store and
// offers them in the Files panel. Linked in front of the program (--pre-js).
'use strict';

performance.mark('heatsink:script-start');
(function () {
  const ROWS = 25;
  const COLS = 80;
  const FILES_DIR = '/files';
  const BLINK_MS = 267; // the PC's text blink: about 1.9 on-off cycles a second

  // The 16 PC text colours, in the PC's own order (1 is blue, 4 red).
  const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa',
    '#aa5500', '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555',
    '#ff55ff', '#ffff55', '#ffffff'];

  const shown = new Uint8Array(ROWS * COLS * 2); // what the canvas shows: code, colours
  const cursor = { row: 1, col: 1, shape: 0 };
  let glyphs = null;
  let blinkOn = true;
  let canvas = null;
  let ctx = null;
  let cellW = 9;
  let cellH = 16;
  let started = false;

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
    if (wakeProgram && filesReady) {
      const wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  }
  function sendText(text, pressedAt) { sendBytes(encoder.encode(text), pressedAt); }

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

  function onKeyDown(e) {
    if (e.isComposing || e.keyCode === 229) return; // an input method: see onInput
    const bytes = keyBytes(e);
    if (bytes === null) return;
    e.preventDefault();
    sendText(bytes, e.timeStamp);
  }

  // On-screen keyboards and input methods deliver text, not keys.
  function onInput(e) {
    const area = e.target;
    if (e.inputType === 'deleteContentBackward') sendText('\x7f');
    else if (e.inputType === 'insertLineBreak') sendText('\r');
    else if (e.data) sendText(e.data);
    area.value = '';
  }

  function onPaste(e) {
    e.preventDefault();
    const text = (e.clipboardData || window.clipboardData).getData('text');
    // A line break types Enter, as a terminal's paste does.
    sendText(text.replace(/\r\n|\n/g, '\r'));
  }

  // ---- drawing --------------------------------------------------------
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
    const lw = Math.max(1, Math.round(cellW / 8));
    const gap = Math.max(lw + 1, Math.round(cellW / 4));
    const cy = y + Math.floor((cellH - lw) / 2);
    if (code === 0xC4) ctx.fillRect(x, cy, width, lw);
    else for (const o of [-gap, gap]) ctx.fillRect(x, cy + o, width, lw);
  }

  // Lines are drawn as rectangles on whole device pixels, so neighbouring
  // cells join without gaps at any scale.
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

  function drawGlyph(code, x, y) {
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
    ctx.fillText(glyphs[code], x + cellW / 2, y + cellH * 0.78);
  }

  function isBlank(code) { return code === 32 || code === 0 || code === 255; }

  // Whether the font's advance can be stretched to the cell (letterSpacing),
  // so a run of plain text is one drawing call.
  let textAdvance = 0;

  function glyphVisible(code, attr) { return !isBlank(code) && (blinkOn || !(attr & 0x80)); }

  // Draws cells [c0, c1) of a row (0-based) from what is shown: backgrounds
  // in runs, plain text in runs of one colour, other glyphs cell by cell.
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
    for (let c = c0; c < c1;) {
      const code = shown[2 * (base + c)];
      const attr = shown[2 * (base + c) + 1];
      if (!glyphVisible(code, attr)) { ++c; continue; }
      ctx.fillStyle = PALETTE[attr & 15];
      const plain = (code) => code > 32 && code < 127;
      if (code === 0xC4 || code === 0xCD) {
        // A run of horizontal lines is drawn as one line (or two).
        let end = c + 1;
        while (end < c1 && shown[2 * (base + end)] === code && shown[2 * (base + end) + 1] === attr) ++end;
        drawHorizontal(code, c * cellW, y, (end - c) * cellW);
        c = end;
        continue;
      }
      if (!textAdvance || !plain(code)) {
        drawGlyph(code, c * cellW, y);
        ++c;
        continue;
      }
      let text = '';
      let end = c;
      for (; end < c1; ++end) {
        const k = shown[2 * (base + end)];
        const a = shown[2 * (base + end) + 1];
        if ((a & 15) !== (attr & 15)) break;
        if (plain(k) && glyphVisible(k, a)) text += glyphs[k];
        else if (isBlank(k) || !glyphVisible(k, a)) text += ' ';
        else break;
      }
      ctx.textAlign = 'left';
      ctx.fillText(text, c * cellW + (cellW - textAdvance) / 2, y + cellH * 0.78);
      ctx.textAlign = 'center';
      c = end;
    }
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

  // The largest whole-pixel cells of the PC's 9:16 shape that fit the stage.
  function layout() {
    // The stage is the window less the bar and the open panel (shell.html);
    // reckoned, not measured, so that no layout is forced before the first screen.
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth - (document.body.classList.contains('files-open') ? 320 : 0);
    const height = window.innerHeight - 36;
    const scale = Math.min(width / (COLS * 9), height / (ROWS * 16));
    cellW = Math.max(4, Math.floor(9 * scale * ratio));
    cellH = Math.max(8, Math.floor(16 * scale * ratio));
    canvas.width = cellW * COLS;
    canvas.height = cellH * ROWS;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    let size = cellH;
    const family = '"DejaVu Sans Mono", Consolas, Menlo, "Liberation Mono", "Courier New", monospace';
    ctx.font = size + 'px ' + family;
    const advance = ctx.measureText('M').width;
    if (advance > cellW) size = Math.floor(size * cellW / advance);
    ctx.font = size + 'px ' + family;
    textAdvance = ctx.measureText('M').width;
    if ('letterSpacing' in ctx) ctx.letterSpacing = (cellW - textAdvance) + 'px';
    else textAdvance = 0;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    if (started) drawAll();
  }

  function present(ptr, row, col, shape) {
    if (!started) performance.mark('heatsink:first-present');
    const cells = HEAPU8.subarray(ptr, ptr + shown.length);
    const old = (cursor.row - 1) * COLS + (cursor.col - 1);
    cursor.row = row;
    cursor.col = col;
    cursor.shape = shape;
    for (let r = 0; r < ROWS; ++r) {
      let first = -1;
      let last = -1;
      for (let i = r * COLS; i < (r + 1) * COLS; ++i) {
        if (shown[2 * i] === cells[2 * i] && shown[2 * i + 1] === cells[2 * i + 1]) continue;
        shown[2 * i] = cells[2 * i];
        shown[2 * i + 1] = cells[2 * i + 1];
        if (first < 0) first = i - r * COLS;
        last = i - r * COLS;
      }
      if (first >= 0) drawSpan(r, first, last + 1);
    }
    drawCell(old);
    drawCell((row - 1) * COLS + (col - 1));
    if (!started) {
      started = true;
      page.firstScreenAt = performance.now();
      performance.mark('heatsink:first-screen');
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
    blinkOn = !blinkOn;
    for (let i = 0; i < ROWS * COLS; ++i) if (shown[2 * i + 1] & 0x80) drawCell(i);
    if (cursor.shape) drawCell((cursor.row - 1) * COLS + (cursor.col - 1));
  }

  // ---- files ----------------------------------------------------------
  let filesDirty = false;
  let syncing = false;
  let syncAgain = false;
  let filesKept = true; // false when the browser gives no lasting store

  function status(text) { document.getElementById('files-status').textContent = text; }

  function syncFiles() {
    filesDirty = false;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) status('Files could not be kept in this browser: they last until the page closes.');
      if (syncAgain) { syncAgain = false; syncFiles(); }
      listFiles();
    });
  }

  // Writes under the file store make it dirty; the next wait for a key syncs.
  function watchFileSystem() {
    const close = FS.close;
    FS.close = function (stream) {
      if (stream && (stream.flags & 3) && String(stream.path).startsWith(FILES_DIR)) filesDirty = true;
      return close.apply(this, arguments);
    };
    for (const name of ['rename', 'unlink']) {
      const original = FS[name];
      FS[name] = function () { filesDirty = true; return original.apply(this, arguments); };
    }
  }

  function savedFiles() {
    return FS.readdir(FILES_DIR).filter((n) => /\.USR$/i.test(n)).map((name) => {
      const st = FS.stat(FILES_DIR + '/' + name);
      return { name, size: st.size, mtime: new Date(st.mtime) };
    }).filter((f) => FS.isFile(FS.stat(FILES_DIR + '/' + f.name).mode))
      .sort((a, b) => a.name.localeCompare(b.name));
  }

  function button(text, action) {
    const b = document.createElement('button');
    b.textContent = text;
    b.tabIndex = -1;
    b.addEventListener('click', () => { action(); focusScreen(); });
    return b;
  }

  function listFiles() {
    const body = document.getElementById('file-list');
    body.textContent = '';
    let files = [];
    try { files = savedFiles(); } catch (e) { /* the store is not mounted yet */ }
    for (const f of files) {
      const tr = document.createElement('tr');
      tr.dataset.name = f.name;
      const name = document.createElement('td');
      name.textContent = f.name;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = f.size + ' B';
      const date = document.createElement('td');
      date.textContent = f.mtime.toLocaleString();
      const actions = document.createElement('td');
      actions.append(button('Download', () => download(f.name)),
        button('Delete', () => remove(f.name)));
      tr.append(name, size, date, actions);
      body.append(tr);
    }
    if (!files.length) body.innerHTML = '<tr><td class="note">No saved files yet.</td></tr>';
  }

  function download(name) {
    const bytes = FS.readFile(FILES_DIR + '/' + name);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function remove(name) {
    if (!window.confirm('Delete ' + name + '?')) return;
    FS.unlink(FILES_DIR + '/' + name);
    syncFiles();
  }

  // A saved file is one short line; anything far larger is not one.
  const MAX_UPLOAD = 64 * 1024;

  async function upload(fileList) {
    const taken = [];
    for (const file of fileList) {
      const base = file.name.replace(/^.*[\\/]/, '');
      const m = /^([^/\0]+)\.usr$/i.exec(base);
      if (!m || m[1].startsWith('.')) { status(base + ': only .USR files are taken.'); continue; }
      if (file.size > MAX_UPLOAD) { status(base + ': too large for a saved calculation.'); continue; }
      // The program names its files NAME.USR; the extension is made to match.
      const name = m[1] + '.USR';
      try {
        FS.writeFile(FILES_DIR + '/' + name, new Uint8Array(await file.arrayBuffer()));
        taken.push(name);
      } catch (e) {
        status(base + ': could not be stored (' + (e.code || e.message || e) + ').');
      }
    }
    if (taken.length) { status('Added ' + taken.join(', ') + '.'); syncFiles(); }
  }

  function setUpFilesPanel() {
    const toggle = document.getElementById('files-button');
    toggle.addEventListener('click', () => {
      const open = document.body.classList.toggle('files-open');
      toggle.setAttribute('aria-expanded', String(open));
      listFiles();
      layout();
      focusScreen();
    });
    const picker = document.getElementById('upload');
    document.getElementById('upload-button').addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      await upload(picker.files);
      picker.value = '';
      focusScreen();
    });
    const stop = (e) => { e.preventDefault(); e.stopPropagation(); };
    window.addEventListener('dragover', (e) => { stop(e); document.body.classList.add('dragging'); });
    window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    window.addEventListener('drop', (e) => {
      stop(e);
      document.body.classList.remove('dragging');
      if (e.dataTransfer && e.dataTransfer.files.length) upload(e.dataTransfer.files);
      focusScreen();
    });
  }

  // The store is read in while the first screens show: the program starts at
  // once, and keys reach it only once the saved files are in place.
  let filesReady = false;
  function filesLoaded() {
    filesReady = true;
    listFiles();
    if (wakeProgram && input.length) {
      const wake = wakeProgram;
      wakeProgram = null;
      wake();
    }
  }

  function mountFiles() {
    FS.mkdir(FILES_DIR);
    try {
      FS.mount(IDBFS, {}, FILES_DIR);
    } catch (e) {
      filesKept = false;
    }
    FS.chdir(FILES_DIR);
    watchFileSystem();
    if (!filesKept || typeof indexedDB === 'undefined') {
      status('This browser keeps no files: they last until the page closes.');
      filesLoaded();
      return;
    }
    FS.syncfs(true, (err) => {
      if (err) status('This browser keeps no files: they last until the page closes.');
      filesLoaded();
    });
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

  function ended(exitStatus) {
    programEnded = true;
    page.exitStatus = exitStatus;
    input.length = 0;
    if (filesDirty) syncFiles();
    const again = document.getElementById('again');
    again.style.display = 'inline-block';
    again.focus();
  }

  function focusScreen() {
    if (!programEnded) document.getElementById('keys').focus({ preventScroll: true });
  }

  // ---- what the program calls (web_terminal.cpp) ------------------------
  const page = {
    firstScreenAt: null,
    measureLatency: false, // the benchmark's switch
    exitStatus: null,
    present,
    waitForInput(wakeUp) {
      if (filesDirty) syncFiles();
      if (input.length && filesReady) wakeUp();
      else wakeProgram = wakeUp;
    },
    takeInput(buffer, capacity) {
      if (!input.length || !filesReady) return 0;
      let chunk = input[0];
      if (chunk.length > capacity) {
        input[0] = chunk.subarray(capacity);
        chunk = chunk.subarray(0, capacity);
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
    cursor() { return Object.assign({}, cursor); },
    latencies() { return latencies.slice(); },
    clearLatencies() { latencies.length = 0; },
    keyBytes,
    sendText,
    files() { return savedFiles().map((f) => ({ name: f.name, size: f.size })); },
    filesSynced() { return !filesDirty && !syncing; },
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
  }

  // The program's WebAssembly is inlined as base64 further down this very
  // script. It is decoded and compiled at once, while the rest of the script
  // sets up the runtime, instead of when the loader gets to it (which would
  // also fetch it as a data: URL).
  function decodeWasm(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  const PREFIX = 'data:application/octet-stream;base64,';
  let compiled = null;
  const source = document.currentScript && document.currentScript.text;
  // The module starts "\0asm", AGFzbQ in base64 (split here so that this
  // line is not found instead).
  const at = source ? source.indexOf(PREFIX + 'AGFz' + 'bQ') : -1;
  if (at >= 0) {
    performance.mark('heatsink:decode');
    const bytes = decodeWasm(source.slice(at + PREFIX.length, source.indexOf('"', at)));
    performance.mark('heatsink:compile');
    compiled = WebAssembly.compile(bytes);
  }

  Module.instantiateWasm = function (imports, receiveInstance) {
    const module = compiled || WebAssembly.compile(decodeWasm(wasmBinaryFile.slice(PREFIX.length)));
    // The canvas and its font are made ready while the code compiles.
    prepareCanvas();
    module.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => {
      performance.mark('heatsink:instantiated');
      receiveInstance(instance, null);
    });
    return {};
  };

  // Should the program itself fail (it should not), the page says so and
  // offers to start again rather than freeze.
  Module.onAbort = function () {
    document.querySelector('#bar .title').textContent = 'heatsink stopped unexpectedly';
    ended(1);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(mountFiles);
  Module.onRuntimeInitialized = function () {
    performance.mark('heatsink:runtime-ready');
    glyphs = [];
    for (let c = 0; c < 256; ++c) glyphs.push(UTF8ToString(Module._heatsink_glyph(c)));
    if (!ctx) prepareCanvas();
    window.addEventListener('resize', layout);
    setInterval(blink, BLINK_MS);
    const keys = document.getElementById('keys');
    keys.addEventListener('keydown', onKeyDown);
    // Keys pressed while something else has the focus (a click beside the
    // screen, a button of the panel) are the program's too.
    document.addEventListener('keydown', (e) => {
      if (e.target === keys || programEnded) return;
      onKeyDown(e);
      focusScreen();
    });
    keys.addEventListener('input', onInput);
    keys.addEventListener('paste', onPaste);
    document.addEventListener('paste', (e) => {
      if (e.target !== keys && !programEnded) onPaste(e);
    });
    // A tap or click on the screen gives it the keyboard (and brings up the
    // on-screen keyboard on a touch device).
    document.getElementById('stage').addEventListener('pointerup', focusScreen);
    document.getElementById('again').addEventListener('click', () => {
      if (syncing || filesDirty) {
        syncFiles();
        setTimeout(() => location.reload(), 300);
      } else {
        location.reload();
      }
    });
    // The Files panel is set up once the first screen is out.
    setTimeout(() => { setUpFilesPanel(); listFiles(); }, 0);
    focusScreen();
    performance.mark('heatsink:page-ready');
  };
})();
