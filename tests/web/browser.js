// Starts the system's Chromium headless (never a downloaded browser) with a
// fresh profile, and opens the web edition in it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'heatsink-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--window-size=1000,600'];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args,
    defaultViewport: { width: 1000, height: 600 }, userDataDir: profile });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, profile, close };
}

// Waits until the page's cells satisfy check (a function of the dump text).
async function waitForScreen(page, check, what, timeout = 5000) {
  const start = Date.now();
  for (;;) {
    // A page that is navigating (a reload, Start again) has no context yet.
    const dump = await page.evaluate(() => window.heatsinkPage && window.heatsinkPage.dump())
      .catch(() => null);
    if (dump && check(dump)) return dump;
    if (Date.now() - start > timeout) {
      throw new Error(`timed out waiting for ${what}; screen:\n${dump ? dump.split('\n\n')[0] : '(none)'}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

module.exports = { launch, waitForScreen };
