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
const LOADS = quick ? 3 : 7;
const LATENCY_KEYS = quick ? 200 : 1000;
const LONG_RUN_KEYS = 100000;

const results = [];
function report(name, value, unit, target, ok) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'OVER'} ${name}: ${value}${unit} (target ${target}${unit})`);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil(p * xs.length) - 1)];

// A page that only decodes and instantiates a module of the same size as the
// program's, whose one function returns at once: the floor of any load.
function baselinePage(html) {
  const m = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(html);
  if (!m) throw new Error('no inlined WebAssembly in ' + htmlPath);
  const size = Buffer.from(m[1], 'base64').length;
  const head = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
    7, 5, 1, 1, 0x66, 0, 0, 0x0a, 4, 1, 2, 0, 0x0b]);
  // A custom section fills the module up to the same size.
  const leb = (n) => { const out = []; do { let b = n & 0x7f; n >>>= 7; if (n) b |= 0x80; out.push(b); } while (n); return out; };
  let payload = size - head.length - 2; // section id and name length "p"
  let body = payload;
  while (1 + leb(body).length + body !== size - head.length) body = size - head.length - 1 - leb(body).length;
  const custom = Buffer.concat([Buffer.from([0, ...leb(body), 1, 0x70]), Buffer.alloc(body - 2)]);
  const wasm = Buffer.concat([head, custom]);
  if (wasm.length !== size) throw new Error(`baseline module is ${wasm.length} bytes, not ${size}`);
  return { size, html: `<!doctype html><html><head><meta charset="utf-8"><title>baseline</title></head><body>
<script>
const text = atob("${wasm.toString('base64')}");
const bytes = new Uint8Array(text.length);
for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
WebAssembly.instantiate(bytes).then((r) => { r.instance.exports.f(); window.baselineDone = performance.now(); });
</script></body></html>` };
}

async function loadTimes(browser, baselineUrl) {
  const ours = [];
  const floor = [];
  // Alternating, each on a fresh tab, so both meet the same browser state.
  for (let i = 0; i < LOADS; ++i) {
    let page = await browser.newPage();
    await page.goto(baselineUrl);
    await page.waitForFunction(() => window.baselineDone !== undefined);
    floor.push(await page.evaluate(() => window.baselineDone));
    await page.close();
    page = await browser.newPage();
    await page.goto('file://' + htmlPath);
    await waitForScreen(page, (d) => d.includes('Press any key to continue'), 'the maker screen');
    ours.push(await page.evaluate(() => window.heatsinkPage.firstScreenAt));
    await page.close();
  }
  return { ours: median(ours), floor: median(floor) };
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
  await page.evaluate(() => { window.heatsinkPage.measureLatency = true; });
  for (let i = 0; i < LATENCY_KEYS; ++i) {
    // A digit and its Backspace: each key changes a cell of the prompt.
    await page.keyboard.press(i % 2 ? 'Backspace' : '7');
    await page.waitForFunction((n) => window.heatsinkPage.latencies().length >= n, { polling: 'raf' }, i + 1);
  }
  const samples = await page.evaluate(() => window.heatsinkPage.latencies());
  await page.close();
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
  const size = fs.statSync(htmlPath).size;
  const gz = zlib.gzipSync(fs.readFileSync(htmlPath), { level: 9 }).length;
  report('heatsink.html', (size / 1024).toFixed(0), ' KB', 600, size <= 600 * 1024);
  report('heatsink.html gzip -9', (gz / 1024).toFixed(0), ' KB', 250, gz <= 250 * 1024);

  const base = baselinePage(html);
  const baselinePath = path.join(path.dirname(htmlPath), 'bench-baseline.html');
  fs.writeFileSync(baselinePath, base.html);
  const { browser, close } = await launch();
  try {
    const load = await loadTimes(browser, 'file://' + baselinePath);
    console.log(`     navigation to the first complete maker screen: ${load.ours.toFixed(1)} ms; ` +
      `blank page with ${base.size} bytes of WebAssembly: ${load.floor.toFixed(1)} ms (medians of ${LOADS})`);
    const ratio = load.ours / load.floor;
    report('load time against the floor', ratio.toFixed(2), 'x', 1.5, ratio <= 1.5);

    const samples = await latency(browser);
    const frames = samples.map((s) => s.frame);
    const drawn = samples.map((s) => s.drawn);
    console.log(`     keydown to drawn: p50 ${median(drawn).toFixed(2)} ms, p99 ${percentile(drawn, 0.99).toFixed(2)} ms; ` +
      `keydown to the frame that shows it: p50 ${median(frames).toFixed(2)} ms, max ${Math.max(...frames).toFixed(2)} ms`);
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
  process.exit(results.every(Boolean) ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
