// The page around the program as a user meets it, in the browser that
// browser.js starts: input methods, taps, a phone held upright, the
// browser's own keys, leaving the page, screen readers, the Files key, less
// motion, the end of the run and a failure of the program.
//
// Usage: node test_page.js <heatsink.html>
'use strict';

const assert = require('assert');
const path = require('path');
const { waitForScreen, isFirefox } = require('./browser.js');
const roads = require('./roads.js');

const { row, onRow, shows, type, typeText, toMethodMenu } = roads;
const [htmlPath] = process.argv.slice(2);
const URL_OF_PAGE = 'file://' + path.resolve(htmlPath);
const open = (browser) => roads.open(browser, URL_OF_PAGE);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// What a check that this browser cannot make says instead.
function skip(what, why) { console.log(`     skipped in this browser: ${what} (${why})`); }

async function toTjPrompt(page) {
  await toMethodMenu(page);
  await type(page, ['1', 'n']);
  return waitForScreen(page, onRow(8, 'Enter value for Tj'), 'the Tj prompt');
}

const mainMenu = async (page) => {
  await type(page, ['Space', 'Space']);
  return waitForScreen(page, onRow(24, 'SELECT DESIRED OPTION'), 'the main menu');
};

// An input method composing text in the key field and committing it: in
// Chromium its own (the DevTools protocol's input method), elsewhere the
// events such a browser gives, in their order.
async function compose(page, steps, committed) {
  if (!isFirefox) {
    const cdp = await page.createCDPSession();
    for (const text of steps) {
      await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await cdp.send('Input.insertText', { text: committed });
    await cdp.detach();
    return;
  }
  await page.evaluate((steps, committed) => {
    const keys = document.getElementById('keys');
    keys.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
    for (const text of steps) {
      keys.dispatchEvent(new KeyboardEvent('keydown', { key: 'Process', isComposing: true, bubbles: true, cancelable: true }));
      keys.value = text;
      keys.dispatchEvent(new InputEvent('input', { inputType: 'insertCompositionText', data: text, isComposing: true, bubbles: true }));
    }
    keys.dispatchEvent(new CompositionEvent('compositionend', { data: committed, bubbles: true }));
  }, steps, committed);
}

// Whether the page leaves a keydown to the browser: dispatched as the browser
// does, to the key field, the answer is whether nothing cancelled it.
const leftToBrowser = (page, init) => page.evaluate((init) => document.getElementById('keys')
  .dispatchEvent(new KeyboardEvent('keydown', Object.assign({ bubbles: true, cancelable: true }, init))), init);

// A digest of a cell's pixels, read back from the canvas itself.
const cellPixels = (page, r, c) => page.evaluate((r, c) => {
  const canvas = document.getElementById('screen');
  const w = canvas.width / 80;
  const h = canvas.height / 25;
  const data = canvas.getContext('2d').getImageData(Math.floor((c - 1) * w), Math.floor((r - 1) * h),
    Math.floor(w), Math.floor(h)).data;
  let sum = 0;
  for (let i = 0; i < data.length; ++i) sum = (sum * 31 + data[i]) % 1000003;
  return sum;
}, r, c);

const endNote = (page) => page.$eval('#end-note', (n) => (getComputedStyle(n).display === 'none' ? '' : n.textContent));

const tests = {
  async 'an input method\'s composition types only what it commits'(browser) {
    const page = await open(browser);
    await toTjPrompt(page);
    await compose(page, ['1', '12', '123'], '123');
    await waitForScreen(page, (d) => /\? *1/.test(row(d, 8)), 'the composed digits');
    await pause(100);
    let dump = await page.evaluate(() => window.heatsinkPage.dump());
    assert.match(row(dump, 8), /\? 123$/);
    // Romaji: k composes, then becomes a character of its own; no stray k.
    await compose(page, ['k', 'か'], 'か');
    await type(page, ['Backspace', 'Backspace', 'Backspace']);
    await typeText(page, '7');
    dump = await waitForScreen(page, (d) => /\? 7$/.test(row(d, 8)), 'the line after the composition');
    assert.doesNotMatch(row(dump, 8), /k/);
    assert.strictEqual(await page.$eval('#keys', (k) => k.value), '');
    await page.close();
  },

  async 'a tap on the screen keeps the keyboard with the program'(browser) {
    const page = await open(browser);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await waitForScreen(page, shows('Press any key to continue'), 'the maker screen on a phone');
    // Once the page has given the key field the focus, it is taken away.
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keys');
    await page.evaluate(() => document.activeElement.blur());
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
    // A tap: touchstart, touchend, pointer and mouse events, click.
    const seen = await page.evaluate(() => {
      window.tapEvents = [];
      for (const t of ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click']) {
        document.addEventListener(t, () => window.tapEvents.push(t), true);
      }
      return document.activeElement.id;
    });
    assert.notStrictEqual(seen, 'keys');
    await page.touchscreen.tap(box[0] + Math.min(box[2], 390) / 2, box[1] + box[3] / 2);
    await pause(300);
    const events = await page.evaluate(() => window.tapEvents);
    assert(events.includes('touchend') && events.includes('mousedown') && events.includes('click'),
      'a whole tap: ' + events.join(' '));
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keys');
    await type(page, ['Space']);
    await waitForScreen(page, shows('This program will provide:'), 'the purpose screen after the tap');
    await page.close();
  },

  async 'on a phone held upright the screen stays readable and the Files panel goes below it'(browser) {
    const page = await open(browser);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width < 1000);
    await page.click('#files-button');
    await page.waitForFunction(() => document.body.classList.contains('files-open'));
    await pause(100);
    const box = await page.evaluate(() => {
      const rect = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, w: r.width, h: r.height }; };
      const stage = document.getElementById('stage');
      const canvas = document.getElementById('screen');
      return { stage: rect('stage'), screen: rect('screen'), files: rect('files'),
        cellCss: canvas.getBoundingClientRect().width / 80, pans: stage.scrollWidth > stage.clientWidth,
        window: [window.innerWidth, window.innerHeight] };
    });
    const label = JSON.stringify(box);
    assert(box.files.w > 300 && box.files.h > 50, 'the panel shows: ' + label);
    // The panel is below the stage, and what shows of the screen is the stage.
    assert(box.files.y >= box.stage.bottom - 0.5, 'the panel is below the screen: ' + label);
    assert(Math.min(box.screen.bottom, box.stage.bottom) <= box.files.y + 0.5, 'no overlap: ' + label);
    assert(box.cellCss >= 6, 'cells at least 6 CSS px wide: ' + label);
    assert(box.pans, 'the stage pans: ' + label);
    assert(box.stage.right <= box.window[0] + 0.5 && box.files.bottom <= box.window[1] + 0.5, label);
    // Typing at a value prompt keeps the cursor in view.
    await page.click('#files-button');
    await toTjPrompt(page);
    await typeText(page, '1234567890123456789012345678901234567890');
    await pause(100);
    const seen = await page.evaluate(() => {
      const stage = document.getElementById('stage');
      const canvas = document.getElementById('screen');
      const cursor = window.heatsinkPage.cursor();
      const x = ((cursor.col - 1) * canvas.getBoundingClientRect().width) / 80;
      return { left: stage.scrollLeft, view: stage.clientWidth, x, col: cursor.col };
    });
    assert(seen.x >= seen.left && seen.x < seen.left + seen.view, 'the cursor is in view: ' + JSON.stringify(seen));
    await page.close();
  },

  async 'the browser keeps its own keys; the program keeps its keys, Ctrl+R among them'(browser) {
    const page = await open(browser);
    const before = await page.evaluate(() => window.heatsinkPage.dump());
    const browserKeys = [
      { key: 'F5', code: 'F5' }, { key: 'R', code: 'KeyR', ctrlKey: true, shiftKey: true },
      { key: 'l', code: 'KeyL', ctrlKey: true }, { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true },
      { key: 'ArrowRight', code: 'ArrowRight', altKey: true }, { key: 'p', code: 'KeyP', ctrlKey: true },
      { key: 's', code: 'KeyS', ctrlKey: true }, { key: 'd', code: 'KeyD', ctrlKey: true },
      { key: 'o', code: 'KeyO', ctrlKey: true }, { key: 'F11', code: 'F11' }, { key: 'F12', code: 'F12' },
    ];
    for (const init of browserKeys) assert.strictEqual(await leftToBrowser(page, init), true, JSON.stringify(init));
    // None of them reached the program: the maker screen still waits.
    await pause(100);
    assert.strictEqual(await page.evaluate(() => window.heatsinkPage.dump()), before);
    assert.strictEqual(await leftToBrowser(page, { key: ' ', code: 'Space' }), false, 'Space is the program\'s');
    await waitForScreen(page, shows('This program will provide:'), 'the purpose screen');
    await page.close();

    // Ctrl+R is the line editor's insert key, pressed for real.
    const prompt = await open(browser);
    await toTjPrompt(prompt);
    const overwrite = (await prompt.evaluate(() => window.heatsinkPage.cursor())).shape;
    await prompt.keyboard.down('Control');
    await prompt.keyboard.press('r');
    await prompt.keyboard.up('Control');
    await prompt.waitForFunction((s) => window.heatsinkPage.cursor().shape !== s, {}, overwrite);
    assert.deepStrictEqual([overwrite, (await prompt.evaluate(() => window.heatsinkPage.cursor())).shape], [1, 2]);
    assert.match(row(await prompt.evaluate(() => window.heatsinkPage.dump()), 8), /Enter value for Tj/);
    await prompt.close();
  },

  async 'leaving the page while the program runs asks first; after the end it does not'(browser) {
    const page = await open(browser);
    const asks = () => page.evaluate(() => !window.dispatchEvent(new Event('beforeunload', { cancelable: true })));
    assert.strictEqual(await asks(), true, 'the running program asks');
    await mainMenu(page);
    {
      // A real reload: the browser's question comes (browser.js answers Leave).
      const dialogs = [];
      page.on('dialog', (d) => dialogs.push(d.type()));
      await page.reload();
      await waitForScreen(page, shows('Press any key to continue'), 'the maker screen after the reload');
      assert.deepStrictEqual(dialogs, ['beforeunload']);
      await mainMenu(page);
    }
    await type(page, ['x']);
    await page.waitForFunction(() => window.heatsinkPage.exitStatus === 0);
    assert.strictEqual(await asks(), false, 'an ended run does not ask');
    await page.close();
  },

  async 'the screen\'s text is there for screen readers, and a change is announced'(browser) {
    const page = await open(browser);
    assert.strictEqual(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.match(await page.title(), /heatsink/);
    const dump = await mainMenu(page);
    const wanted = roads.rowsOf(dump).filter((r) => /[A-Za-z]/.test(r)).map((r) => r.replace(/[\u2500-\u259f]/g, ' ').trim());
    // The text copy, row for row as the canvas shows it.
    await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('SELECT DESIRED OPTION'));
    const copy = await page.$$eval('#screen-text > div', (rows) => rows.map((r) => r.textContent));
    assert.strictEqual(copy.length, 25);
    for (const text of wanted) assert(copy.some((r) => r.trim() === text), 'the copy has: ' + text);
    if (!isFirefox) {
      // And in the accessibility tree the browser gives a screen reader.
      const cdp = await page.createCDPSession();
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      await cdp.detach();
      const names = nodes.map((n) => (n.name && n.name.value) || '').join('\n');
      for (const text of ['SELECT DESIRED OPTION', 'Thermal Performance Calculations']) {
        assert(names.includes(text), 'the accessibility tree has ' + text);
      }
    } else {
      skip('the accessibility tree', 'it is read through the DevTools protocol; the text copy above is checked');
    }
    // A key, and the live region says what changed once the keys stop.
    assert.strictEqual(await page.$eval('#announce', (a) => a.getAttribute('aria-live')), 'polite');
    await type(page, ['1']);
    const next = await waitForScreen(page, (d) => !onRow(24, 'SELECT DESIRED OPTION')(d), 'the next screen');
    const changed = roads.rowsOf(next).filter((r, i) => r !== roads.rowsOf(dump)[i] && r.trim())
      .map((r) => r.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim()).filter(Boolean).join('\n');
    assert(changed.includes('Would you like a full explanation'), changed);
    await page.waitForFunction((want) => document.getElementById('announce').textContent === want,
      { timeout: 3000 }, changed).catch(() => {});
    assert.strictEqual(await page.$eval('#announce', (a) => a.textContent), changed);
    await page.close();
  },

  async 'F10 opens the Files panel for the keyboard; Escape and F10 give the keys back'(browser) {
    const page = await open(browser);
    await mainMenu(page);
    const before = await page.evaluate(() => window.heatsinkPage.dump());
    for (const back of ['Escape', 'F10']) {
      await type(page, ['F10']);
      await page.waitForFunction(() => document.body.classList.contains('files-open'));
      const focus = await page.evaluate(() => ({ inPanel: document.getElementById('files').contains(document.activeElement),
        tag: document.activeElement.tagName }));
      assert.deepStrictEqual(focus, { inPanel: true, tag: 'BUTTON' });
      // Tab moves among the panel's controls, and the program hears nothing.
      await type(page, ['Tab']);
      await type(page, [back]);
      await page.waitForFunction(() => !document.body.classList.contains('files-open'));
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keys');
      assert.strictEqual(await page.evaluate(() => window.heatsinkPage.dump()), before, 'after ' + back);
    }
    await type(page, ['1']);
    await waitForScreen(page, (d) => !onRow(24, 'SELECT DESIRED OPTION')(d), 'the program has its keys again');
    await page.close();
  },

  async 'F10 pressed before the key field is set up keeps the keyboard in the Files panel'(browser) {
    // The key field and the panel are set up a frame after the first
    // screen; here that frame comes late, as on a busy machine.
    const page = await roads.open(browser, URL_OF_PAGE, (p) => p.evaluateOnNewDocument(() => {
      const later = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => setTimeout(() => later(f), 600);
    }));
    assert.strictEqual(await page.evaluate(() => document.body.classList.contains('screen-shown')), false);
    await type(page, ['F10']);
    await page.waitForFunction(() => document.body.classList.contains('files-open'));
    await page.waitForFunction(() => document.body.classList.contains('screen-shown'));
    const focus = await page.evaluate(() => ({ inPanel: document.getElementById('files').contains(document.activeElement),
      tag: document.activeElement.tagName }));
    assert.deepStrictEqual(focus, { inPanel: true, tag: 'BUTTON' });
    await type(page, ['F10']);
    await page.waitForFunction(() => !document.body.classList.contains('files-open'));
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keys');
    await page.close();
  },

  async 'with less motion asked for, blinking text shows steadily'(browser) {
    if (isFirefox) {
      skip('the preference for less motion', 'puppeteer sets it through the DevTools protocol only');
      return;
    }
    for (const [motion, changes] of [['no-preference', true], ['reduce', false]]) {
      const page = await browser.newPage();
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
      await page.goto(URL_OF_PAGE);
      await waitForScreen(page, shows('Press any key to continue'), 'the maker screen');
      // Row 25's "Press any key" blinks (the PC's blink: 267 ms on, 267 off).
      const seen = new Set();
      for (let i = 0; i < 8; ++i) {
        seen.add(await cellPixels(page, 25, 31));
        await pause(90);
      }
      assert.strictEqual(seen.size > 1, changes, motion + ': ' + [...seen].join(' '));
      await page.close();
    }
  },

  async 'the end of the run says so plainly, with Start again'(browser) {
    const page = await open(browser);
    assert.strictEqual(await endNote(page), '');
    await mainMenu(page);
    await type(page, ['x']);
    await page.waitForFunction(() => window.heatsinkPage.exitStatus === 0);
    assert.match(await endNote(page), /has ended/);
    assert(await page.$eval('#again', (b) => getComputedStyle(b).display !== 'none'));
    await page.close();
  },

  async 'a trap in the program shows that it stopped unexpectedly, with Start again'(browser) {
    const ways = {
      // While a key wakes the program: the trap comes up through its wait.
      'in a key\'s wake-up': (page) => page.evaluate(() => {
        window.heatsinkPage.takeInput = () => window.heatsinkPage.testTrap();
      }).then(() => page.keyboard.press('Space')),
      // Outside any call the page makes.
      'from a timer': (page) => page.evaluate(() => { setTimeout(() => window.heatsinkPage.testTrap(), 0); }),
    };
    for (const [way, trap] of Object.entries(ways)) {
      // Not roads.open: the trap is a script error of the page on purpose.
      const page = await browser.newPage();
      await page.goto(URL_OF_PAGE);
      await waitForScreen(page, shows('Press any key to continue'), 'the maker screen');
      await trap(page);
      await page.waitForFunction(() => window.heatsinkPage.stoppedUnexpectedly, { timeout: 3000 }).catch(() => {});
      assert.match(await endNote(page), /stopped unexpectedly/, way);
      assert(await page.$eval('#again', (b) => getComputedStyle(b).display !== 'none'), way);
      // Start again starts a new run.
      await page.click('#again');
      await waitForScreen(page, shows('Press any key to continue'), 'the maker screen again');
      assert.strictEqual(await page.evaluate(() => window.heatsinkPage.stoppedUnexpectedly), false);
      await page.close();
    }
  },
};

roads.runTests(tests);
