// SPDX-License-Identifier: GPL-3.0-or-later
// The tour (tour.mjs) in WebKitGTK's MiniBrowser, driven through Debian's WebKitWebDriver (W3C
// WebDriver over HTTP): real key and pointer events from WebDriver actions. On the X display in
// DISPLAY, or on a private Xvfb started here; the system clipboard through xclip on it.
// Then, given the page's folder, the page kept for offline use (offline.mjs).
// Usage: node webkit_test.mjs URL OUT-DIR [PAGE-FOLDER]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { bound, check, finish, sleep } from './form.mjs';
import { serverStoppedReload } from './offline.mjs';
import { tour } from './tour.mjs';
import { HttpSession, webDriverDriver } from './webdriver.mjs';

const [url, outDir, pageFolder] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node webkit_test.mjs URL OUT-DIR [PAGE-FOLDER]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const started = Date.now();
const driverBinary = process.env.TAILSUM_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = process.env.TAILSUM_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const freePort = () => new Promise((resolve, reject) => {
  const server = net.createServer();
  server.listen(0, '127.0.0.1', () => { const { port } = server.address(); server.close(() => resolve(port)); });
  server.on('error', reject);
});

const children = [];
async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  child.kill();
  await new Promise((resolve) => {
    const timer = setTimeout(() => { child.kill('SIGKILL'); resolve(); }, 10000);
    child.on('exit', () => { clearTimeout(timer); resolve(); });
  });
}

// A private Xvfb when there is no display: it writes its number once it takes clients.
async function startDisplay() {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  for (let attempt = 0; attempt < 5; ++attempt) {
    const number = 100 + Math.floor(Math.random() * 900);
    const xvfb = spawn('Xvfb', [`:${number}`, '-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    children.push(xvfb);
    const shown = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(null), bound(30000));
      xvfb.stdio[3].on('data', (d) => { clearTimeout(timer); resolve(d.toString().trim()); });
      xvfb.on('exit', () => { clearTimeout(timer); resolve(null); });
    });
    if (shown) return `:${shown}`;
    await stop(xvfb);
  }
  throw new Error(`Xvfb took no clients within ${bound(30000) / 1000} s, five times`);
}

let session;
let browserErrors = '';
try {
  const display = await startDisplay();
  const env = { ...process.env, DISPLAY: display, GDK_BACKEND: 'x11', LC_ALL: 'C' };
  const port = await freePort();
  const driverProcess = spawn(driverBinary, [`--port=${port}`], { stdio: ['ignore', 'pipe', 'pipe'], env });
  children.push(driverProcess);
  const keep = (chunk) => { browserErrors = (browserErrors + chunk).slice(-4000); };
  driverProcess.stdout.on('data', keep);
  driverProcess.stderr.on('data', keep);
  console.log(`WebKitWebDriver on port ${port}, MiniBrowser on display ${display}`);
  session = new HttpSession(`http://127.0.0.1:${port}`);
  const deadline = Date.now() + bound(60000);
  for (;;) {
    try {
      await session.send('newSession', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      } } });
      break;
    } catch (error) {
      if (Date.now() > deadline) throw new Error(`no WebKit session within ${bound(60000) / 1000} s: ${error.message}`);
      await sleep(500);
    }
  }
  await session.send('setWindowRect', { width: 1000, height: 700 }).catch((e) => console.log(`window size kept: ${e.message}`));
  // Writing, xclip stays behind to hold the selection: only its start is waited for.
  const xclip = (args, input) => execFileSync('xclip', args, { input, env, timeout: bound(20000),
                                                              stdio: input === undefined ? ['ignore', 'pipe', 'ignore']
                                                                                         : ['pipe', 'ignore', 'ignore'] });
  let clipboard = null;
  try {
    execFileSync('xclip', ['-version'], { stdio: 'ignore' });
    clipboard = {
      how: 'xclip on the X display',
      write: async (text) => { xclip(['-i', '-selection', 'clipboard'], text); },
      read: async () => { try { return xclip(['-o', '-selection', 'clipboard']).toString(); } catch { return ''; } },
    };
  } catch {
    console.log('no xclip: the paste is a paste event, the copy read from the copy event');
  }
  const driver = webDriverDriver(session, 'webkit', clipboard);
  const t = Date.now();
  try {
    await tour(driver, url, outDir);
  } catch (error) {
    check('the tour ran to its end', false, `${error.stack ?? error}\nthe driver's last output: ${browserErrors}`);
  }
  console.log(`-- the tour: ${((Date.now() - t) / 1000).toFixed(1)} s`);
  if (pageFolder) {
    const o = Date.now();
    try {
      await serverStoppedReload(driver, 'webkit', pageFolder);
    } catch (error) {
      check('the offline check ran to its end', false, `${error.stack ?? error}\nthe driver's last output: ${browserErrors}`);
    }
    console.log(`-- offline: ${((Date.now() - o) / 1000).toFixed(1)} s`);
  }
} catch (error) {
  check('WebKit started and took a session', false, `${error.stack ?? error}\nthe driver's last output: ${browserErrors}`);
} finally {
  if (session?.id) await session.send('deleteSession').catch(() => {});
  for (const child of children.reverse()) await stop(child);
}
finish('webkit', outDir, started);
