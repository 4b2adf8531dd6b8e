// SPDX-License-Identifier: GPL-3.0-or-later
// The tour (tour.mjs) in Debian's Firefox ESR, driven through its own Marionette protocol:
// real key and pointer events from WebDriver actions. Headless, or on the X display in DISPLAY
// when there is one. The system clipboard is reached from Firefox's own chrome scope.
// Then, given the page's folder, the page kept for offline use (offline.mjs).
// Usage: node firefox_test.mjs URL OUT-DIR [PAGE-FOLDER]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { check, finish } from './form.mjs';
import { serverStoppedReload } from './offline.mjs';
import { tour } from './tour.mjs';
import { viewChecks } from './view_checks.mjs';
import { MarionetteSession, webDriverDriver } from './webdriver.mjs';

const [url, outDir, pageFolder] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node firefox_test.mjs URL OUT-DIR [PAGE-FOLDER]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const started = Date.now();
const firefox = process.env.TAILSUM_FIREFOX || '/usr/bin/firefox-esr';

const freePort = () => new Promise((resolve, reject) => {
  const server = net.createServer();
  server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  server.on('error', reject);
});

// A fresh profile: Marionette on a port of its own, no first-run pages, updates or reports.
const port = await freePort();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tailsum-firefox-'));
fs.writeFileSync(path.join(profile, 'user.js'), [
  ['marionette.port', port],
  ['browser.shell.checkDefaultBrowser', false],
  ['browser.startup.homepage_override.mstone', '"ignore"'],
  ['browser.aboutwelcome.enabled', false],
  ['datareporting.policy.dataSubmissionEnabled', false],
  ['toolkit.telemetry.reportingpolicy.firstRun', false],
  ['app.update.auto', false],
  ['app.normandy.enabled', false],
  ['browser.tabs.warnOnClose', false],
  ['layout.css.devPixelsPerPx', '"1.0"'],
].map(([name, value]) => `user_pref("${name}", ${value});`).join('\n') + '\n');

const headless = !process.env.DISPLAY;
const args = ['--marionette', '-remote-allow-system-access', '--no-remote', '--new-instance', '--profile', profile, ...(headless ? ['--headless'] : [])];
const browser = spawn(firefox, args, { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, LC_ALL: 'C' } });
let browserErrors = '';
browser.stderr.on('data', (chunk) => { browserErrors = (browserErrors + chunk).slice(-4000); });
console.log(`Firefox ${headless ? 'headless' : `on display ${process.env.DISPLAY}`}, Marionette on port ${port}`);

// Firefox's own scope, where its clipboard service is.
async function inChrome(session, script, args) {
  await session.send('setContext', { value: 'chrome' });
  try {
    return await session.send('execute', { script, args });
  } finally {
    await session.send('setContext', { value: 'content' });
  }
}

let session;
try {
  session = await MarionetteSession.connect(port, 90000);
  await session.send('newSession', { capabilities: { alwaysMatch: { acceptInsecureCerts: false } } });
  await session.send('setWindowRect', { width: 1000, height: 700 });
  const clipboard = {
    how: 'Firefox\'s clipboard service',
    write: (text) => inChrome(session, `
      Cc['@mozilla.org/widget/clipboardhelper;1'].getService(Ci.nsIClipboardHelper).copyString(arguments[0]);`, [text]),
    read: () => inChrome(session, `
      const t = Cc['@mozilla.org/widget/transferable;1'].createInstance(Ci.nsITransferable);
      t.init(null);
      t.addDataFlavor('text/plain');
      Services.clipboard.getData(t, Ci.nsIClipboard.kGlobalClipboard);
      const out = {};
      try { t.getTransferData('text/plain', out); } catch { return ''; }
      return out.value.QueryInterface(Ci.nsISupportsString).data;`, []),
  };
  const driver = webDriverDriver(session, 'firefox', clipboard);
  const t = Date.now();
  try {
    await tour(driver, url, outDir);
  } catch (error) {
    check('the tour ran to its end', false, `${error.stack ?? error}\nFirefox's last errors: ${browserErrors}`);
  }
  console.log(`-- the tour: ${((Date.now() - t) / 1000).toFixed(1)} s`);
  // Zoomed to 200 % (the browser's own zoom, as Ctrl+plus sets it) and in a 600×400 window.
  const zoom = (level) => inChrome(session, 'gBrowser.selectedBrowser.fullZoom = arguments[0];', [level]);
  for (const [how, rect, level] of [['200 % zoom', { width: 1000, height: 700 }, 2],
                                     ['a 600×400 window', { width: 600, height: 400 }, 1]]) {
    await session.send('setWindowRect', rect);
    try {
      // Firefox keeps a zoom for each site, set once the page is there.
      await viewChecks(driver, url, how, () => zoom(level));
    } catch (error) {
      check(`${how}: the checks ran to their end`, false, `${error.stack ?? error}`);
    }
  }
  await zoom(1);
  if (pageFolder) {
    const o = Date.now();
    try {
      await serverStoppedReload(driver, 'firefox', pageFolder);
    } catch (error) {
      check('the offline check ran to its end', false, `${error.stack ?? error}\nFirefox's last errors: ${browserErrors}`);
    }
    console.log(`-- offline: ${((Date.now() - o) / 1000).toFixed(1)} s`);
  }
} catch (error) {
  check('Firefox started and took a session', false, `${error.stack ?? error}\nFirefox's last errors: ${browserErrors}`);
} finally {
  await session?.send('deleteSession').catch(() => {});
  await session?.close();
  browser.kill();
  await new Promise((resolve) => {
    if (browser.exitCode !== null) return resolve();
    const timer = setTimeout(() => { browser.kill('SIGKILL'); resolve(); }, 10000);
    browser.on('exit', () => { clearTimeout(timer); resolve(); });
  });
  fs.rmSync(profile, { recursive: true, force: true });
}
finish('firefox', outDir, started);
