// Starts the system's browser headless (never a downloaded one) with a fresh
// profile: Chromium over CDP, or Firefox ESR over WebDriver BiDi when
// HEATSINK_BROWSER=firefox; the web tests and the benchmark open the page in it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const browserName = process.env.HEATSINK_BROWSER === 'firefox' ? 'firefox' : 'chromium';
const isFirefox = browserName === 'firefox';

function launchOptions(profile) {
  const viewport = { width: 1000, height: 600 };
  if (isFirefox) {
    return { browser: 'firefox', protocol: 'webDriverBiDi', executablePath: FIREFOX, headless: true,
      defaultViewport: viewport, userDataDir: profile,
      extraPrefsFirefox: {
        // Nothing of the network or of updates: the page is one file.
        'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
        'datareporting.policy.dataSubmissionEnabled': false, 'network.connectivity-service.enabled': false,
      } };
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--window-size=1000,600'];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: CHROMIUM, headless: true, args, defaultViewport: viewport, userDataDir: profile };
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `heatsink-${browserName}-`));
  let browser;
  try {
    browser = await puppeteer.launch(launchOptions(profile));
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  // The page asks before it is left while the program runs; a test that
  // reloads or leaves it then is a user who answers "Leave".
  const leaveWhenAsked = async (target) => {
    const page = await target.page().catch(() => null);
    if (page) page.on('dialog', (d) => { if (d.type() === 'beforeunload') d.accept().catch(() => {}); });
  };
  browser.on('targetcreated', leaveWhenAsked);
  for (const target of browser.targets()) await leaveWhenAsked(target);
  const close = async () => {
    try {
      await browser.close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  return { browser, profile, close, name: browserName };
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

module.exports = { launch, waitForScreen, browserName, isFirefox };
