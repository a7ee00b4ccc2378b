// The web edition in headless Chromium, checked against the terminal edition:
// the screen dumps in tests/fixtures, and what the terminal edition showed and
// saved along the same roads (terminal_edition.py, run first by make test-web).
//
// Usage: node test_web.js <heatsink.html> <terminal edition's output directory>
//        [<screenshot to write>]
'use strict';

const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const roads = require('./roads.js');

const { rowsOf, row, onRow, shows, type, typeText, toMethodMenu, formA, saveAs, loadFirst,
  waitForScreen } = roads;

const [htmlPath, terminalDir, screenshotPath] = process.argv.slice(2);
// selector's pictures for the README go beside the main menu's.
const screenshotDir = screenshotPath && path.dirname(screenshotPath);
const URL_OF_PAGE = 'file://' + path.resolve(htmlPath);
const FIXTURES = path.join(__dirname, '..', 'fixtures');
const seen = JSON.parse(fs.readFileSync(path.join(terminalDir, 'seen.json'), 'utf8'));

const fixture = (name) => fs.readFileSync(path.join(FIXTURES, name), 'utf8');
const open = (browser, url = URL_OF_PAGE) => roads.open(browser, url);

// Opens the Files panel and downloads name from its row; gives the bytes
// once the browser has written as many as expected holds.
async function downloadFromPanel(page, name, expected) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'heatsink-downloads-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#files-button');
    await page.click(`#file-list tr[data-name="${name}"] button`);
    const file = path.join(downloads, name);
    const written = () => fs.existsSync(file) && fs.statSync(file).size === expected.length &&
      !fs.existsSync(file + '.crdownload');
    for (let i = 0; i < 100 && !written(); ++i) await new Promise((r) => setTimeout(r, 50));
    await page.click('#files-button');
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}

// The colour of the screenshot's pixel at (x, y), read back in the page.
async function screenshotPixels(page, points) {
  const canvas = await page.$('#screen');
  const png = await canvas.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64, pts) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => {
      const d = g.getImageData(x, y, 1, 1).data;
      return '#' + [d[0], d[1], d[2]].map((v) => v.toString(16).padStart(2, '0')).join('');
    });
  }, png, points);
}

const tests = {
  async 'start-up screens, main menu and method menu equal the terminal edition cell for cell, from disk and from a server with a strict policy'(browser) {
    const page = await open(browser);
    let dump = await page.evaluate(() => window.heatsinkPage.dump());
    assert.strictEqual(dump, fixture('shell_maker_screen.txt'));
    assert.strictEqual(dump, await page.evaluate(() => window.heatsinkPage.modelDump()));

    // The picture: colours of the PC palette, the half block of row 2, and a
    // box line that runs through its cells without a gap.
    const geometry = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return { w: c.width / 80, h: c.height / 25 };
    });
    const { w, h } = geometry;
    const at = (r, col, fx = 0.5, fy = 0.5) => [Math.floor((col - 1 + fx) * w), Math.floor((r - 1 + fy) * h)];
    const line = [];
    for (let x = Math.floor(17 * w); x < Math.floor(26 * w); ++x) line.push([x, 0]);
    const pixels = await screenshotPixels(page, [at(1, 1), at(10, 40), at(2, 5, 0.5, 0.2),
      at(2, 5, 0.5, 0.8)]);
    assert.deepStrictEqual(pixels, ['#aa0000', '#aaaaaa', '#ffffff', '#aaaaaa']);
    // Every glyph has its outline in the program: none is left to the fonts
    // a browser happens to have.
    assert.deepStrictEqual(await page.evaluate(() => window.heatsinkPage.glyphsInFont()), []);
    // Row 3 from column 18: "┌────": find the line's pixel row in the cell.
    const column = [];
    for (let y = Math.floor(2 * h); y < Math.floor(3 * h); ++y) column.push([Math.floor(20.5 * w), y]);
    const ys = await screenshotPixels(page, column);
    const lineY = Math.floor(2 * h) + ys.indexOf('#0000aa');
    assert(ys.includes('#0000aa'), 'the box line of row 3 is drawn in blue');
    const run = await screenshotPixels(page, line.map(([x]) => [x, lineY]));
    assert(run.every((p) => p === '#0000aa'), 'the box line joins across its cells: ' + run.join(' '));

    // The same from a web server whose policy lets the page run its own
    // scripts and WebAssembly but nothing through eval. Keys wait for the
    // file store, so the next screen shows that the store was made too.
    const server = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html',
        'Content-Security-Policy': "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; " +
          "style-src 'unsafe-inline'; img-src data:" });
      res.end(fs.readFileSync(htmlPath));
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const served = await open(browser, `http://127.0.0.1:${server.address().port}/heatsink.html`);
    assert.strictEqual(await served.evaluate(() => window.heatsinkPage.dump()), fixture('shell_maker_screen.txt'));
    await type(served, ['Space']);
    await waitForScreen(served, shows('This program will provide:'), 'the purpose screen, served');
    await served.close();
    server.close();

    // A phone held sideways: the screen still fits, in its own proportions.
    await page.setViewport({ width: 740, height: 360, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width <= 740);
    const fit = await page.evaluate(() => {
      const c = document.getElementById('screen');
      const r = c.getBoundingClientRect();
      return { w: r.width, h: r.height, cellW: c.width / 80, cellH: c.height / 25,
        room: [window.innerWidth, window.innerHeight - 36] };
    });
    assert(fit.w <= fit.room[0] && fit.h <= fit.room[1] && (fit.w > 0.9 * fit.room[0] || fit.h > 0.9 * fit.room[1]),
      'the screen fills the window: ' + JSON.stringify(fit));
    assert(Math.abs(fit.cellH / fit.cellW - 16 / 9) < 0.15, 'cells keep their shape: ' + JSON.stringify(fit));
    assert.strictEqual(await page.evaluate(() => window.heatsinkPage.dump()), fixture('shell_maker_screen.txt'));
    await page.setViewport({ width: 1000, height: 600 });

    await type(page, ['Space', 'Space']);
    dump = await waitForScreen(page, onRow(24, 'SELECT DESIRED OPTION'), 'the main menu');
    assert.strictEqual(dump, fixture('shell_main_menu.txt'));
    await type(page, ['1', 'n', 'Space']);
    dump = await waitForScreen(page, onRow(16, 'Exit to main menu'), 'the method menu');
    assert.strictEqual(dump, fixture('shell_method_menu.txt'));
    assert.strictEqual(dump, await page.evaluate(() => window.heatsinkPage.modelDump()));
    if (screenshotPath) {
      // The README's picture: the main menu, as the page looks.
      await page.close();
      const shot = await open(browser);
      await type(shot, ['Space', 'Space']);
      await waitForScreen(shot, onRow(24, 'SELECT DESIRED OPTION'), 'the main menu');
      await shot.screenshot({ path: screenshotPath });
      await shot.close();
    } else {
      await page.close();
    }
  },

  async 'the equation pages, the interface menu and a table equal the terminal edition cell for cell'(browser) {
    const page = await open(browser);
    const expectScreen = (name) => waitForScreen(page, (d) => d === fixture(name), name);
    await type(page, ['Space', 'Space', '1', 'y']);
    await expectScreen('shell_tutorial_page1.txt');
    await type(page, ['Space']);
    await expectScreen('shell_tutorial_page2.txt');
    await type(page, ['Space']);
    await expectScreen('shell_tutorial_page3.txt');
    await type(page, ['Space']);
    await expectScreen('shell_equation_summary.txt');
    await type(page, ['Space']);
    await waitForScreen(page, onRow(1, 'Equations and Calculations'), 'the method menu');
    await type(page, ['5']);
    await expectScreen('interface_case_style_menu.txt');
    await type(page, ['1']);
    await expectScreen('interface_table_to3.txt');
    await page.close();
  },

  async 'a method A calculation gives the terminal edition\'s screen; the cursor shows the entry mode'(browser) {
    const page = await open(browser);
    await toMethodMenu(page);
    await type(page, ['1', 'n']);
    await waitForScreen(page, onRow(8, 'Enter value for Tj'), 'the Tj prompt');
    const overwrite = await page.evaluate(() => window.heatsinkPage.cursor());
    await type(page, ['Insert']);
    await page.waitForFunction((s) => window.heatsinkPage.cursor().shape !== s, {}, overwrite.shape);
    const insert = await page.evaluate(() => window.heatsinkPage.cursor());
    assert.deepStrictEqual([overwrite.row, overwrite.shape, insert.shape], [8, 1, 2]);
    // Editing keys reach the line editor as from a terminal: "9x5", Home
    // (overwrite), "1", Delete, Insert, "2", End gives 125.
    await typeText(page, '9x5');
    await type(page, ['Home']);
    await typeText(page, '1');
    await type(page, ['Delete', 'Insert']);
    await typeText(page, '2');
    await type(page, ['End', 'Enter']);
    await waitForScreen(page, onRow(9, 'Enter value for Ta'), 'the Ta prompt');
    // The rest comes as one paste; its line breaks are Enter.
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '25\n30\r\n1.5\n.5\n');
      document.getElementById('keys').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    const dump = await waitForScreen(page, onRow(20, 'Would you like to change any values?'), 'the result');
    assert.deepStrictEqual(rowsOf(dump), seen.form_MYCALC);
    assert.strictEqual(row(dump, 15), 'The maximum RΘsa value calculated is--> 1.33 °C/W');
    await page.close();
  },

  async 'a save survives a reload, loads back, and downloads as the terminal edition\'s bytes'(browser) {
    let page = await open(browser);
    await toMethodMenu(page);
    await formA(page, ['125', '25', '30', '1.5', '.5']);
    await saveAs(page, 'MYCALC');
    await page.reload();
    await waitForScreen(page, shows('Press any key to continue'), 'the maker screen');
    await toMethodMenu(page);
    await loadFirst(page, 'MYCALC');
    await waitForScreen(page, onRow(8, 'Enter value for Tj < 125 >?'), 'the loaded Tj');
    await type(page, ['Enter', 'Enter', 'Enter', 'Enter', 'Enter']);
    const dump = await waitForScreen(page, onRow(20, 'Would you like to change any values?'), 'the result');
    assert.deepStrictEqual(rowsOf(dump).slice(8, 12), ['Enter value for Ta < 25 >?',
      'Enter value for Pd < 30 >?', 'Enter value for RΘjc < 1.5 >?', 'Enter value for RΘcs < .5 >?']);
    assert.strictEqual(row(dump, 15), seen.form_MYCALC[14]);

    // The Files panel lists it and downloads exactly its bytes.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'heatsink-downloads-'));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#files-button');
    const listed = await page.$eval('#file-list tr[data-name="MYCALC.USR"]', (tr) => tr.textContent);
    assert.match(listed, /^MYCALC\.USR29 B/);
    const before = await page.evaluate(() => window.heatsinkPage.dump());
    await page.click('#file-list tr[data-name="MYCALC.USR"] button');
    const file = path.join(downloads, 'MYCALC.USR');
    const expected = fs.readFileSync(path.join(terminalDir, 'MYCALC.USR'));
    // The browser reserves the name with an empty file before it writes the
    // download: wait for the whole file, not for the name.
    const written = () => fs.existsSync(file) && fs.statSync(file).size === expected.length &&
      !fs.existsSync(file + '.crdownload');
    for (let i = 0; i < 100 && !written(); ++i) await new Promise((r) => setTimeout(r, 50));
    assert.deepStrictEqual(fs.readFileSync(file), expected);
    // The panel took no key: the program still waits at its question, and
    // the next key is the program's.
    assert.strictEqual(await page.evaluate(() => window.heatsinkPage.dump()), before);
    await type(page, ['n']);
    await waitForScreen(page, onRow(22, 'SELECT:'), 'the result menu');
    fs.rmSync(downloads, { recursive: true, force: true });
    await page.close();
  },

  async 'a file saved by the terminal edition loads after an upload or a drop'(browser) {
    const page = await open(browser);
    await page.click('#files-button');
    const input = await page.$('#upload');
    await input.uploadFile(path.join(terminalDir, 'OTHER.USR'));
    await page.waitForSelector('#file-list tr[data-name="OTHER.USR"]');
    const bytes = fs.readFileSync(path.join(terminalDir, 'OTHER.USR')).toString('base64');
    await page.evaluate((b64) => {
      const data = new DataTransfer();
      const raw = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      data.items.add(new File([raw], 'dropped.usr'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForSelector('#file-list tr[data-name="dropped.USR"]');
    await page.waitForFunction(() => window.heatsinkPage.filesSynced());
    for (const name of ['OTHER', 'dropped']) {
      await page.reload();
      await waitForScreen(page, shows('Press any key to continue'), 'the maker screen');
      await toMethodMenu(page);
      await loadFirst(page, name);
      await waitForScreen(page, onRow(8, 'Enter value for Tj < 100 >?'), 'the loaded Tj of ' + name);
      await type(page, ['Enter', 'Enter', 'Enter', 'Enter', 'Enter']);
      const dump = await waitForScreen(page, onRow(20, 'Would you like to change any values?'), 'the result');
      assert.strictEqual(row(dump, 15), seen.form_OTHER[14]);
    }
    // Deleting takes it out of the store.
    await page.click('#files-button');
    page.once('dialog', (d) => d.accept());
    await page.click('#file-list tr[data-name="dropped.USR"] button:nth-of-type(2)');
    await page.waitForFunction(() => !window.heatsinkPage.files().some((f) => f.name === 'dropped.USR'));
    await page.close();
  },

  async 'option 2 runs selector\'s screens as the terminal edition shows them; H starts heatsink again, X ends with Start again'(browser) {
    const page = await open(browser);
    const expectScreen = (name) => waitForScreen(page, (d) => d === seen.selector[name],
      'selector\'s ' + name + ' as the terminal edition shows it');
    await type(page, ['Space', 'Space']);
    await waitForScreen(page, onRow(24, 'SELECT DESIRED OPTION'), 'the main menu');
    // Typed on an on-screen keyboard: text arrives as an input event.
    await page.evaluate(() => {
      const keys = document.getElementById('keys');
      keys.value = '2';
      keys.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: '2', bubbles: true }));
    });
    await expectScreen('title');
    await type(page, ['Space']);
    await expectScreen('form');
    // The requirement typed: forced air at 2 m/s, the rest kept (the keys of
    // terminal_edition.py's road).
    await type(page, ['n', 'Enter', 'Enter', 'Enter', '3', 'Enter', '1', '1', '4',
      'Enter', 'Enter', 'Enter', 'Enter', 'n']);
    await expectScreen('list');
    if (screenshotDir) await page.screenshot({ path: path.join(screenshotDir, 'selector-list.png') });
    await type(page, ['1']);
    await expectScreen('candidate');
    if (screenshotDir) await page.screenshot({ path: path.join(screenshotDir, 'selector-candidate.png') });
    await type(page, ['s']);
    await waitForScreen(page, onRow(23, 'Enter a filename to SAVE this candidate'), 'the save prompt');
    await typeText(page, 'SINK1\r');
    await expectScreen('saved');
    await page.waitForFunction(() => window.heatsinkPage.filesSynced());
    // The saved sink is in the Files panel, its bytes the terminal edition's.
    const sink = fs.readFileSync(path.join(terminalDir, 'SINK1.SNK'));
    assert.deepStrictEqual(await downloadFromPanel(page, 'SINK1.SNK', sink), sink);
    await type(page, ['h']);
    await waitForScreen(page, (d) => d === seen.selector.maker, 'heatsink\'s maker screen after H');
    assert.strictEqual(await page.evaluate(() => window.heatsinkPage.exitStatus), null);

    // Again to the list, and X there ends the run as heatsink's X does.
    await type(page, ['Space', 'Space', '2', 'Space', 'n', 'Enter', 'Enter', 'Enter', '3', 'Enter',
      '1', '1', '4', 'Enter', 'Enter', 'Enter', 'Enter', 'n']);
    await expectScreen('list');
    await type(page, ['x']);
    await page.waitForFunction(() => window.heatsinkPage.exitStatus === 0);
    assert(await page.$eval('#again', (b) => getComputedStyle(b).display !== 'none'));
    // The final screen stays, and keys no longer reach anything.
    await type(page, ['1']);
    assert.strictEqual(await page.evaluate(() => window.heatsinkPage.dump()), seen.selector.list);
    await page.click('#again');
    await waitForScreen(page, shows('Press any key to continue'), 'the maker screen again');
    await page.close();
  },

  async 'a break at a value prompt gives the terminal edition\'s report, then Start again'(browser) {
    const page = await open(browser);
    await toMethodMenu(page);
    await type(page, ['1', 'n']);
    await waitForScreen(page, onRow(8, 'Enter value for Tj'), 'the Tj prompt');
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    const dump = await waitForScreen(page, shows('Hit any key to return to system'), 'the report');
    assert.deepStrictEqual(rowsOf(dump), seen.break_report);
    await new Promise((r) => setTimeout(r, 400)); // the report ignores keys at first
    await type(page, ['Space']);
    await page.waitForFunction(() => window.heatsinkPage.exitStatus !== null);
    assert(await page.$eval('#again', (b) => getComputedStyle(b).display !== 'none'));
    await page.close();
  },
};

roads.runTests(tests);
