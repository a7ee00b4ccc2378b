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
        // Downloads go, unasked, to a folder of the profile (see downloadsLikeChromium).
        'browser.download.folderList': 2, 'browser.download.dir': path.join(profile, 'downloads'),
        'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.manager.showWhenStarting': false, 'browser.download.alwaysOpenPanel': false,
        'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      } };
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--window-size=1000,600'];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: CHROMIUM, headless: true, args, defaultViewport: viewport, userDataDir: profile };
}

// The tests name keys as puppeteer's Chromium keyboard does; its WebDriver
// BiDi keyboard knows the space bar only as ' '.
function nameKeysAsChromium(keyboard) {
  const named = (key) => (key === 'Space' ? ' ' : key);
  for (const method of ['press', 'down', 'up']) {
    const original = keyboard[method].bind(keyboard);
    keyboard[method] = (key, ...rest) => original(named(key), ...rest);
  }
}

// The tests choose where downloads go with the DevTools protocol's
// Browser.setDownloadBehavior, which WebDriver BiDi has no equivalent of in
// puppeteer: in Firefox the page's session takes that one command, and each
// finished download moves from the profile's folder to the one chosen.
function downloadsLikeChromium(page, profile, movers) {
  const from = path.join(profile, 'downloads');
  fs.mkdirSync(from, { recursive: true });
  let to = null;
  const move = () => {
    if (!to || !fs.existsSync(to)) return;
    for (const name of fs.readdirSync(from)) {
      if (name.endsWith('.part') || fs.existsSync(path.join(from, name + '.part'))) continue;
      fs.renameSync(path.join(from, name), path.join(to, name));
    }
  };
  movers.add(setInterval(move, 20));
  page.createCDPSession = async () => ({
    async send(method, params) {
      if (method !== 'Browser.setDownloadBehavior') throw new Error(`Firefox has no DevTools protocol for ${method}`);
      to = params.downloadPath;
    },
    async detach() {},
  });
}

// In Firefox a ClipboardEvent made by a script drops the data it is given;
// the tests' pastes keep theirs, as in Chromium.
function pastesLikeChromium() {
  const Made = window.ClipboardEvent;
  window.ClipboardEvent = function ClipboardEvent(type, init) {
    const e = new Made(type, init);
    if (init && init.clipboardData) Object.defineProperty(e, 'clipboardData', { value: init.clipboardData });
    return e;
  };
  window.ClipboardEvent.prototype = Made.prototype;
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
    if (!page) return;
    page.on('dialog', (d) => { if (d.type() === 'beforeunload') d.accept().catch(() => {}); });
    if (!isFirefox) return;
    nameKeysAsChromium(page.keyboard);
    downloadsLikeChromium(page, profile, movers);
    await page.evaluateOnNewDocument(pastesLikeChromium).catch(() => {});
  };
  const movers = new Set();
  browser.on('targetcreated', leaveWhenAsked);
  for (const target of browser.targets()) await leaveWhenAsked(target);
  const close = async () => {
    for (const mover of movers) clearInterval(mover);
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
