// The web edition's figures, each printed with its target: file size, time to
// the first complete screen against a page that only instantiates the same
// bytes of WebAssembly, keydown-to-paint latency, and WebAssembly memory over
// a long run of keys. Runs the system's headless Chromium.
//
// Usage: node bench/web_bench.js <heatsink.html> [--quick]
//   --quick: fewer loads and keys, no long run (what make test-web prints).
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, waitForScreen } = require('../tests/web/browser.js');

const htmlPath = path.resolve(process.argv[2]);
const quick = process.argv.includes('--quick');
const LOADS = quick ? 3 : 21;
const LATENCY_KEYS = quick ? 200 : 1000;
const LONG_RUN_KEYS = 100000;

const results = [];
function report(name, value, unit, target, ok) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'OVER'} ${name}: ${value}${unit} (target ${target}${unit})`);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil(p * xs.length) - 1)];

const leb = (n) => { const out = []; do { let b = n & 0x7f; n >>>= 7; if (n) b |= 0x80; out.push(b); } while (n); return out; };

// A section of the given id whose whole encoding (id, size, content) is total bytes.
function sectionOf(id, total, content) {
  let size = total - 2;
  while (1 + leb(size).length + size !== total) --size;
  return Buffer.concat([Buffer.from([id, ...leb(size)]), content(size)]);
}

// Modules of exactly size bytes whose one exported function f returns at
// once: the rest is a custom section (nothing to compile), or, the other
// way, no-ops in f's own body (as much code to compile as the program has).
function floorModules(size) {
  const head = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
    7, 5, 1, 1, 0x66, 0, 0]);
  const code = Buffer.from([0x0a, 4, 1, 2, 0, 0x0b]);
  const custom = Buffer.concat([head, code, sectionOf(0, size - head.length - code.length,
    (n) => Buffer.concat([Buffer.from([1, 0x70]), Buffer.alloc(n - 2)]))]);
  const noops = Buffer.concat([head, sectionOf(10, size - head.length, (n) => {
    // count 1, then the body: its size, no locals, no-ops, end.
    let body = n - 2;
    while (1 + leb(body).length + body !== n) --body;
    return Buffer.concat([Buffer.from([1, ...leb(body), 0]), Buffer.alloc(body - 2, 1), Buffer.from([0x0b])]);
  })]);
  for (const m of [custom, noops]) {
    if (m.length !== size) throw new Error(`floor module is ${m.length} bytes, not ${size}`);
    if (!WebAssembly.validate(m)) throw new Error('floor module does not validate');
  }
  return { custom, noops };
}

// A blank page that decodes and instantiates the module, as the program's
// page does with its own: inlined as base64 in a script element of its own
// ahead of the script that decodes it (natively where the browser can, the
// fastest way measured), and calls f.
function floorPage(wasm) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>floor</title></head><body>
<script type="application/octet-stream" id="wasm">${wasm.toString('base64')}</script>
<script>
const base64 = document.getElementById('wasm').text;
let bytes;
if (Uint8Array.fromBase64) {
  bytes = Uint8Array.fromBase64(base64);
} else {
  const text = atob(base64);
  bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
}
WebAssembly.instantiate(bytes).then((r) => { r.instance.exports.f(); window.baselineDone = performance.now(); });
</script></body></html>`;
}

function inlinedWasmSize(html) {
  const m = /<script type="application\/octet-stream" id="heatsink-wasm">([A-Za-z0-9+/=]+)<\/script>/.exec(html);
  if (!m) throw new Error('no inlined WebAssembly in ' + htmlPath);
  return Buffer.from(m[1], 'base64').length;
}

async function timeOf(browser, url, done) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(done);
  const t = await page.evaluate(done);
  await page.close();
  return t;
}

// Each on a fresh tab, taken in turn, so all meet the same browser state.
// (A browser context of its own for each load, with nothing kept from an
// earlier one, adds about as much to either page and so gives a lower ratio:
// the shared one is the stricter test.)
async function loadTimes(browser, floorUrls) {
  const ours = [];
  const floors = floorUrls.map(() => []);
  for (let i = 0; i < LOADS; ++i) {
    for (let f = 0; f < floorUrls.length; ++f) floors[f].push(await timeOf(browser, floorUrls[f], 'window.baselineDone'));
    ours.push(await timeOf(browser, 'file://' + htmlPath, 'window.heatsinkPage && window.heatsinkPage.firstScreenAt'));
  }
  return { ours: median(ours), floors: floors.map(median), range: [ours, floors[0]].map((xs) =>
    `${Math.min(...xs).toFixed(1)}-${Math.max(...xs).toFixed(1)}`) };
}

// The canvas calls the page makes for its first screen, recorded as it makes
// them: sizes, colours, rectangles, transforms and the glyph outlines filled.
async function recordFirstDraw(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const calls = [];
    const paths = [];
    window.benchFirstDraw = { calls, paths };
    const Path = window.Path2D;
    window.Path2D = function (d) { const p = new Path(d); p.benchIndex = paths.push(d) - 1; return p; };
    window.Path2D.prototype = Path.prototype;
    const proto = CanvasRenderingContext2D.prototype;
    for (const name of ['fillRect', 'fillText', 'setTransform']) {
      const f = proto[name];
      proto[name] = function (...args) { calls.push([name, ...args]); return f.apply(this, args); };
    }
    const fill = proto.fill;
    proto.fill = function (path) { calls.push(['fill', path.benchIndex]); return fill.apply(this, arguments); };
    for (const name of ['fillStyle', 'globalAlpha', 'font', 'textAlign']) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      Object.defineProperty(proto, name, { get: d.get, set(v) { calls.push(['=' + name, v]); d.set.call(this, v); } });
    }
  });
  await page.goto('file://' + htmlPath);
  await page.waitForFunction(() => window.heatsinkPage && window.heatsinkPage.firstScreenAt);
  const drawn = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return { width: c.width, height: c.height, calls: window.benchFirstDraw.calls, paths: window.benchFirstDraw.paths };
  });
  await page.close();
  return drawn;
}

// The blank page that, once its module is instantiated, also makes those
// canvas calls: what drawing the first screen costs with no program at all.
// The calls are data read after the page's own script (JSON, parsed inside
// the timed part, which makes this figure, if anything, a little high).
function drawingFloorPage(floorHtml, drawn) {
  const replay = `<canvas id="screen" width="${drawn.width}" height="${drawn.height}"></canvas>
<script type="application/json" id="first-draw">${JSON.stringify({ calls: drawn.calls, paths: drawn.paths })}</script>
<script>
function drawFirstScreen() {
  const { calls, paths } = JSON.parse(document.getElementById('first-draw').text);
  const ctx = document.getElementById('screen').getContext('2d', { alpha: false });
  const made = [];
  for (const [name, ...args] of calls) {
    if (name === 'fill') ctx.fill(made[args[0]] || (made[args[0]] = new Path2D(paths[args[0]])));
    else if (name[0] === '=') ctx[name.slice(1)] = args[0];
    else ctx[name](...args);
  }
}
</script>`;
  const page = floorHtml.replace('r.instance.exports.f();',
    'r.instance.exports.f(); const t0 = performance.now(); drawFirstScreen(); window.drawMs = performance.now() - t0;')
    .replace('</script></body>', '</script>\n' + replay + '</body>');
  if (page === floorHtml || !page.includes('drawFirstScreen();')) throw new Error('the blank page is not as expected');
  return page;
}

async function toValuePrompt(page) {
  await page.goto('file://' + htmlPath);
  await waitForScreen(page, (d) => d.includes('Press any key to continue'), 'the maker screen');
  for (const k of ['Space', 'Space', '1', 'n', 'Space', '1', 'n']) await page.keyboard.press(k);
  await waitForScreen(page, (d) => d.split('\n')[7].startsWith('Enter value for Tj'), 'the Tj prompt');
}

async function latency(browser) {
  const page = await browser.newPage();
  await toValuePrompt(page);
  await page.evaluate(() => {
    window.heatsinkPage.measureLatency = true;
    // Every frame's start, to tell which frame followed each key.
    window.frameStarts = [];
    const tick = (t) => { window.frameStarts.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  for (let i = 0; i < LATENCY_KEYS; ++i) {
    // Keys come at any moment of a frame, as typing does.
    await new Promise((r) => setTimeout(r, Math.random() * 17));
    // A digit and its Backspace: each key changes a cell of the prompt.
    await page.keyboard.press(i % 2 ? 'Backspace' : '7');
    await page.waitForFunction((n) => window.heatsinkPage.latencies().length >= n, { polling: 'raf' }, i + 1);
  }
  const samples = await page.evaluate(() => window.heatsinkPage.latencies());
  const frameStarts = await page.evaluate(() => window.frameStarts);
  await page.close();
  // A key is in time when the frame that shows it is the first to start
  // after the key (or one already starting as it came).
  for (const s of samples) {
    const next = frameStarts.find((f) => f > s.at);
    s.inNextFrame = next !== undefined && s.at + s.frame <= next;
  }
  return samples;
}

// The same road again and again, keys dispatched in the page: the main menu,
// the summary, form A with five values, the result menu, back.
async function longRun(browser) {
  const page = await browser.newPage();
  await page.goto('file://' + htmlPath);
  await waitForScreen(page, (d) => d.includes('Press any key to continue'), 'the maker screen');
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await waitForScreen(page, (d) => d.split('\n')[23].includes('SELECT DESIRED OPTION'), 'the main menu');
  return page.evaluate((total) => {
    const road = ['1', 'n', ' ', '1', 'n', ...'125\r25\r30\r1.5\r.5\r', 'n', 'x', 'x'];
    const keys = document.getElementById('keys');
    const press = (k) => keys.dispatchEvent(new KeyboardEvent('keydown',
      { key: k === '\r' ? 'Enter' : k, bubbles: true, cancelable: true }));
    const samples = [window.heatsinkPage.memory()];
    const start = performance.now();
    let sent = 0;
    while (sent < total) {
      for (const k of road) { press(k); ++sent; }
      if (sent % 10000 < road.length) samples.push(window.heatsinkPage.memory());
    }
    samples.push(window.heatsinkPage.memory());
    return { sent, ms: performance.now() - start, samples,
      atMainMenu: window.heatsinkPage.dump().split('\n')[23].includes('SELECT DESIRED OPTION') };
  }, LONG_RUN_KEYS);
}

(async () => {
  const html = fs.readFileSync(htmlPath, 'utf8');
  const bytes = fs.statSync(htmlPath).size;
  const gz = zlib.gzipSync(fs.readFileSync(htmlPath), { level: 9 }).length;
  report('heatsink.html', (bytes / 1024).toFixed(0), ' KB', 600, bytes <= 600 * 1024);
  report('heatsink.html gzip -9', (gz / 1024).toFixed(0), ' KB', 250, gz <= 250 * 1024);

  const size = inlinedWasmSize(html);
  const modules = floorModules(size);
  const floorUrls = Object.entries(modules).map(([name, wasm]) => {
    const file = path.join(path.dirname(htmlPath), `bench-floor-${name}.html`);
    fs.writeFileSync(file, floorPage(wasm));
    return 'file://' + file;
  });
  const { browser, close } = await launch();
  try {
    const load = await loadTimes(browser, floorUrls);
    console.log(`     navigation to the first complete maker screen: ${load.ours.toFixed(1)} ms; blank page ` +
      `instantiating ${size} bytes of WebAssembly that only returns: ${load.floors[0].toFixed(1)} ms ` +
      `(all but f a custom section), ${load.floors[1].toFixed(1)} ms (f's body no-ops); medians of ${LOADS} ` +
      `(ranges ${load.range[0]} and ${load.range[1]} ms)`);
    const ratio = load.ours / load.floors[0];
    report('load time against the blank page', ratio.toFixed(2), 'x', 1.5, ratio <= 1.5);
    console.log(`     (against the page whose module is all code: ${(load.ours / load.floors[1]).toFixed(2)}x)`);
    if (!quick) {
      // How much of the budget the canvas takes by itself: the blank page,
      // and the same page drawing the first screen's recorded canvas calls.
      const drawnFile = path.join(path.dirname(htmlPath), 'bench-floor-drawn.html');
      fs.writeFileSync(drawnFile, drawingFloorPage(floorPage(modules.custom), await recordFirstDraw(browser)));
      const plain = [];
      const drawing = [];
      const drawingItself = [];
      for (let i = 0; i < LOADS; ++i) {
        plain.push(await timeOf(browser, floorUrls[0], 'window.baselineDone'));
        const [done, ms] = await timeOf(browser, 'file://' + drawnFile, 'window.baselineDone && [window.baselineDone, window.drawMs]');
        drawing.push(done);
        drawingItself.push(ms);
      }
      console.log(`     the blank page drawing the first screen's own canvas calls: ${median(drawing).toFixed(1)} ms ` +
        `against ${median(plain).toFixed(1)} ms (${(median(drawing) / median(plain)).toFixed(2)}x), the drawing itself ` +
        `${median(drawingItself).toFixed(1)} ms: the canvas's share of the budget`);
    }
    const page = await browser.newPage();
    await page.goto('file://' + htmlPath);
    await page.waitForFunction(() => window.heatsinkPage && window.heatsinkPage.firstScreenAt);
    console.log('     where the time goes (ms from navigation): ' + await page.evaluate(() =>
      performance.getEntriesByType('mark').map((m) => `${m.name.replace('heatsink:', '')} ${m.startTime.toFixed(1)}`).join(', ')));
    await page.close();

    const samples = await latency(browser);
    const frames = samples.map((s) => s.frame);
    const drawn = samples.map((s) => s.drawn);
    console.log(`     keydown to drawn: p50 ${median(drawn).toFixed(2)} ms, p99 ${percentile(drawn, 0.99).toFixed(2)} ms; ` +
      `keydown to the start of the frame that shows it: p50 ${median(frames).toFixed(2)} ms, max ${Math.max(...frames).toFixed(2)} ms`);
    const inTime = samples.filter((s) => s.inNextFrame).length;
    const share = (100 * inTime) / samples.length;
    report(`keys on the page in the next animation frame (${inTime} of ${samples.length})`, share.toFixed(1), '%', '>= 99',
      share >= 99);
    // The time to the next frame is up to one frame interval, however fast
    // the drawing: this p99 is the browser's frame rate as much as ours.
    const p99 = percentile(frames, 0.99);
    report(`keydown to paint p99 over ${samples.length} keys`, p99.toFixed(2), ' ms', 16.7, p99 <= 16.7);

    if (!quick) {
      const run = await longRun(browser);
      const mb = (b) => (b / 1048576).toFixed(1);
      const heap = run.samples.map((s) => s.heapInUse);
      console.log(`     ${run.sent} keys in ${(run.ms / 1000).toFixed(1)} s, ended at the main menu: ${run.atMainMenu}; ` +
        `heap in use every 10,000 keys: ${heap.join(' ')} bytes`);
      const most = Math.max(...run.samples.map((s) => s.bytes));
      report('WebAssembly memory', mb(most), ' MB', 32, most <= 32 * 1048576);
      const flat = run.atMainMenu && run.samples.every((s) => s.bytes === run.samples[0].bytes) &&
        Math.max(...heap.slice(1)) === Math.min(...heap.slice(1));
      report(`memory flat over ${run.sent} keys (growth)`, Math.max(...heap) - heap[1], ' bytes', 0, flat);
    }
  } finally {
    await close();
  }
  // The quick run (make test-web) only reports; the full one says whether
  // every target is met.
  process.exit(quick || results.every(Boolean) ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
