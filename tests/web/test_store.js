// The web edition's saved files as a user meets them: saves in two tabs, a
// full quota, a store deleted under the page, names the store has no place
// for, a tab closed right after a save, and the Files panel's uploads and
// downloads. The page is served from a server of the test's own (an origin
// with a store of its own, which the browser can give a quota).
//
// Usage: node test_store.js <heatsink.html>
'use strict';

const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const roads = require('./roads.js');

const { row, onRow, type, toMethodMenu, formA, saveTyped, saveFromMenu, saveAs, loadFirst,
  waitForScreen } = roads;

const [htmlPath] = process.argv.slice(2);
let origin = '';
const open = (browser) => roads.open(browser, origin + '/heatsink.html');

// The page's list of kept files, as the Files panel has it.
const listed = (page) => page.evaluate(() => window.heatsinkPage.files().map((f) => f.name).sort());
const listedSoon = (page, names) => page.waitForFunction(
  (want) => JSON.stringify(window.heatsinkPage.files().map((f) => f.name).sort()) === JSON.stringify(want),
  { timeout: 5000 }, names.slice().sort());

// A method A calculation up to its result's question.
async function toResult(page) {
  await toMethodMenu(page);
  return formA(page, ['125', '25', '30', '1.5', '.5']);
}

// Files to upload are written here; the browser may read them after the
// upload has begun (Firefox does), so they stay until the run ends.
const uploads = fs.mkdtempSync(path.join(os.tmpdir(), 'heatsink-upload-'));
let uploadCount = 0;

// Puts files in the Files panel's upload field (as a file chooser does).
async function upload(page, files) {
  const dir = path.join(uploads, String(++uploadCount));
  fs.mkdirSync(dir);
  const paths = files.map(([name, bytes]) => {
    const p = path.join(dir, name);
    fs.writeFileSync(p, bytes);
    return p;
  });
  const input = await page.$('#upload');
  await input.uploadFile(...paths);
}

const status = (page) => page.$eval('#files-status', (p) => p.textContent);

async function deleteStore(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.deleteDatabase('heatsink-files');
    r.onsuccess = r.onerror = () => resolve();
  }));
}

const tests = {
  async 'two tabs save and upload different files, and each keeps and lists them all'(browser) {
    const a = await open(browser);
    const b = await open(browser);
    await toResult(a);
    await toResult(b);
    await saveAs(a, 'TABA');
    await saveAs(b, 'TABB');
    await b.click('#files-button');
    await upload(b, [['UPB.USR', '1,100,25,10,1,.5,5,0,0\r\n']]);
    await listedSoon(b, ['TABA.USR', 'TABB.USR', 'UPB.USR']);
    // A's list follows without a reload, and A's next save deletes nothing.
    await listedSoon(a, ['TABA.USR', 'TABB.USR', 'UPB.USR']);
    assert.strictEqual(row(await saveFromMenu(a, 'TABA2'), 24), '');
    await listedSoon(b, ['TABA.USR', 'TABA2.USR', 'TABB.USR', 'UPB.USR']);
    await a.close();
    // A file B uploaded loads in a tab opened afterwards.
    const c = await open(browser);
    await toMethodMenu(c);
    await loadFirst(c, 'UPB');
    await waitForScreen(c, onRow(8, 'Enter value for Tj < 100 >?'), 'the uploaded Tj');
    await b.close();
    await c.close();
  },

  async 'a full quota gives Disk full, and the program goes on answering keys'(browser) {
    if (roads.browserName === 'firefox') {
      return roads.skip('Firefox offers a test no way to set a quota for one origin');
    }
    // A context of its own: the browser holds a store to the quota it had
    // when the store was first opened.
    const context = await (browser.createBrowserContext || browser.createIncognitoBrowserContext).call(browser);
    try {
      const page = await roads.open(context, origin + '/heatsink.html', async (tab) => {
        const cdp = await tab.createCDPSession();
        await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
      });
      await toResult(page);
      const dump = await saveTyped(page, 'FULL');
      assert.strictEqual(row(dump, 24), 'FILE NOT SAVED: Disk full');
      await type(page, ['s']);
      await waitForScreen(page, onRow(23, 'Enter a filename to SAVE'), 'the save prompt again');
      await type(page, ['Enter']);
      assert(!(await listed(page)).includes('FULL.USR'));
      await page.close();
    } finally {
      await context.close();
    }
  },

  async 'a store deleted under the page makes a save fail, not look kept'(browser) {
    const page = await open(browser);
    await toResult(page);
    await page.waitForFunction(() => window.heatsinkPage.filesSynced());
    await deleteStore(page);
    const dump = await saveTyped(page, 'GONE');
    assert.strictEqual(row(dump, 24), 'FILE NOT SAVED: Path/File access error');
    await page.close();
    const again = await open(browser);
    await again.waitForFunction(() => window.heatsinkPage.filesSynced());
    assert(!(await listed(again)).includes('GONE.USR'));
    await again.close();
  },

  async 'names outside the store are refused as the terminal edition refuses them'(browser) {
    const page = await open(browser);
    await toResult(page);
    await type(page, ['n']);
    await waitForScreen(page, onRow(22, 'SELECT:'), 'the result menu');
    for (const name of ['../x', 'a/../b', '/x']) {
      const dump = await saveFromMenu(page, name);
      assert.strictEqual(row(dump, 24), 'FILE NOT SAVED: Path not found', name);
    }
    assert.deepStrictEqual((await listed(page)).filter((n) => /^(x|b)\.USR$/.test(n)), []);
    await page.close();
  },

  async 'a tab closed right after its save keeps the file'(browser) {
    const page = await open(browser);
    await toResult(page);
    await saveTyped(page, 'CLOSED');
    await page.close();
    const again = await open(browser);
    await listedSoon(again, (await listed(again)).concat(['CLOSED.USR']).filter((n, i, all) => all.indexOf(n) === i));
    await toMethodMenu(again);
    await loadFirst(again, 'CLOSED');
    await waitForScreen(again, onRow(8, 'Enter value for Tj < 125 >?'), 'the kept Tj');
    await again.close();
  },

  async 'uploads ask before replacing, list every refusal, and long names download'(browser) {
    const page = await open(browser);
    await page.click('#files-button');
    await upload(page, [['SAME.usr', '1,100,25,10,1,.5,5,0,0\r\n']]);
    await page.waitForSelector('#file-list tr[data-name="SAME.USR"]');
    // Declined: the kept file stays as it was.
    page.once('dialog', (d) => { assert.strictEqual(d.message(), 'Replace SAME.USR?'); d.dismiss(); });
    await upload(page, [['SAME.USR', '1,50,25,10,1,.5,5,0,0\r\n']]);
    await page.waitForFunction(() => /not taken/.test(document.getElementById('files-status').textContent));
    await page.click('#files-button');
    await toMethodMenu(page);
    await loadFirst(page, 'SAME');
    await waitForScreen(page, onRow(8, 'Enter value for Tj < 100 >?'), 'the first SAME');
    await page.click('#files-button');

    // Several at once: each refusal is listed beside what was added.
    await upload(page, [['notes.txt', 'x'], ['BIG.USR', 'x'.repeat(70 * 1024)], ['GOOD.USR', '1,1,1,1,1,1,1,1,1\r\n']]);
    await page.waitForFunction(() => /Added/.test(document.getElementById('files-status').textContent));
    const lines = (await status(page)).split('\n');
    assert.deepStrictEqual(lines, ['Added GOOD.USR.', 'notes.txt: only .USR files are taken.',
      'BIG.USR: too large for a saved calculation.']);

    // A name of 255 bytes downloads, shortened to one the browser writes.
    const long = 'L'.repeat(251) + '.USR';
    const bytes = '1,100,25,10,1,.5,5,0,0\r\n';
    await upload(page, [[long, bytes]]);
    await page.waitForSelector(`#file-list tr[data-name="${long}"]`);
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'heatsink-downloads-'));
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click(`#file-list tr[data-name="${long}"] button`);
      const file = path.join(downloads, 'L'.repeat(196) + '.USR');
      for (let i = 0; i < 100 && !(fs.existsSync(file) && fs.statSync(file).size === bytes.length); ++i) {
        await new Promise((r) => setTimeout(r, 50));
      }
      assert.deepStrictEqual(fs.readdirSync(downloads), [path.basename(file)]);
      assert.strictEqual(fs.readFileSync(file, 'utf8'), bytes);
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
    await page.close();
  },
};

const server = http.createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'text/html' });
  res.end(fs.readFileSync(htmlPath));
});
server.listen(0, '127.0.0.1', () => {
  origin = `http://127.0.0.1:${server.address().port}`;
  roads.runTests(tests, () => {
    server.close();
    fs.rmSync(uploads, { recursive: true, force: true });
  });
});
