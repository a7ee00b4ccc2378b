// The roads the web tests take through the page as a user does, and the
// runner that gives each test a browser and checks that no page had a
// script error or asked for anything beyond itself.
'use strict';

const assert = require('assert');
const { launch, waitForScreen, browserName } = require('./browser.js');

const rowsOf = (dump) => dump.split('\n').slice(0, 25).map((r) => r.replace(/ +$/, ''));
const row = (dump, n) => rowsOf(dump)[n - 1];
const onRow = (n, text) => (dump) => row(dump, n).includes(text);
const shows = (text) => (dump) => dump.split('\n\n')[0].includes(text);

// Types keys as a user does: one real keydown each (Space, Enter, ... by name).
async function type(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}
async function typeText(page, text) {
  for (const ch of text) await page.keyboard.press(ch === '\r' ? 'Enter' : ch);
}

// Script errors and requests that would need a network, of every page.
const pageErrors = [];
const networkRequests = [];

// Opens the page in a new tab of browser (or of a browser context); prepare
// runs on the tab before the page is loaded.
async function open(browser, url, prepare = async () => {}) {
  const page = await browser.newPage();
  await prepare(page);
  page.on('pageerror', (e) => pageErrors.push(e.message));
  // The page is one file: anything it asks for beyond itself fails the test.
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const u = r.url();
    if (u === url || /^(data|blob):/.test(u)) return r.continue();
    networkRequests.push(u);
    return r.abort();
  });
  await page.goto(url);
  await waitForScreen(page, shows('Press any key to continue'), 'the maker screen');
  return page;
}

async function toMethodMenu(page) {
  await type(page, ['Space']);
  await waitForScreen(page, shows('This program will provide:'), 'the purpose screen');
  await type(page, ['Space']);
  await waitForScreen(page, onRow(24, 'SELECT DESIRED OPTION'), 'the main menu');
  await type(page, ['1', 'n']);
  await waitForScreen(page, onRow(3, 'Solving for the thermal resistance'), 'the summary');
  await type(page, ['Space']);
  return waitForScreen(page, onRow(16, 'Exit to main menu'), 'the method menu');
}

async function formA(page, values) {
  await type(page, ['1']);
  await waitForScreen(page, onRow(20, 'Do you have a file that you wish to load first'), 'load first');
  await type(page, ['n']);
  for (let i = 0; i < values.length; ++i) {
    await waitForScreen(page, onRow(8 + i, 'Enter value for'), 'prompt ' + (i + 1));
    await typeText(page, values[i] + '\r');
  }
  return waitForScreen(page, onRow(20, 'Would you like to change any values?'), 'the result');
}

// From the result's question, S and the name: the screen once the save
// has ended, well or not (its notice on row 24).
async function saveTyped(page, name) {
  await type(page, ['n']);
  await waitForScreen(page, onRow(22, 'SELECT:'), 'the result menu');
  return saveFromMenu(page, name);
}

// The same from the result menu.
async function saveFromMenu(page, name) {
  await type(page, ['s']);
  await waitForScreen(page, onRow(23, 'Enter a filename to SAVE'), 'the save prompt');
  await typeText(page, name + '\r');
  return waitForScreen(page, (d) => onRow(24, 'FILE NOT SAVED')(d) ||
    (!shows('Enter a filename to SAVE')(d) && onRow(22, 'SELECT:')(d)), 'the end of the save');
}

async function saveAs(page, name) {
  const dump = await saveTyped(page, name);
  assert.strictEqual(row(dump, 24), '', 'no notice after the save of ' + name);
  await page.waitForFunction(() => window.heatsinkPage.filesSynced());
}

async function loadFirst(page, name) {
  await type(page, ['1']);
  await waitForScreen(page, onRow(20, 'Do you have a file that you wish to load first'), 'load first');
  await type(page, ['y']);
  await waitForScreen(page, onRow(21, 'Enter a filename to LOAD'), 'the load prompt');
  await typeText(page, name + '\r');
}

// What a test returns when the browser cannot do what it checks: the
// runner prints the reason.
class Skipped {
  constructor(reason) { this.reason = reason; }
}
const skip = (reason) => new Skipped(reason);

// Runs the tests (name: async function of the browser) one after the other
// in one browser, then finish (what the caller started); ends the process
// with their outcome.
function runTests(tests, finish = () => {}) {
  return (async () => {
    const { browser, close } = await launch();
    let failed = 0;
    try {
      for (const [name, test] of Object.entries(tests)) {
        const start = Date.now();
        try {
          const outcome = await test(browser);
          assert.deepStrictEqual(pageErrors.splice(0), [], 'script errors on the page');
          assert.deepStrictEqual(networkRequests.splice(0), [], 'requests beyond the page itself');
          if (outcome instanceof Skipped) console.log(`skip ${name} in ${browserName}: ${outcome.reason}`);
          else console.log(`ok   ${name} (${Date.now() - start} ms)`);
        } catch (e) {
          ++failed;
          console.log(`FAIL ${name}\n${e.stack || e}`);
        }
      }
    } finally {
      await close();
      await finish();
    }
    console.log(failed ? `${failed} web test(s) failed` : 'all web tests passed');
    process.exit(failed ? 1 : 0);
  })();
}

module.exports = { rowsOf, row, onRow, shows, type, typeText, open, toMethodMenu, formA,
  saveTyped, saveFromMenu, saveAs, loadFirst, runTests, skip, waitForScreen, browserName };
