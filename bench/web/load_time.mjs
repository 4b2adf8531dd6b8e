// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's load time: from navigation to the program's first frame on screen, over
// several fresh page loads (a new browser context each, so nothing comes from a cache), and
// when the program's download ended; the sizes of what a browser downloads. Figures only, never
// a pass/fail.
// Usage: node load_time.mjs URL PAGE-DIR [LOADS] [LABEL]
import fs from 'node:fs';
import path from 'node:path';
import { launch, waitForWindow, watchFirstDraw } from '../../tests/web/browser.mjs';

const [url, pageDir, loadsText, label = 'local server'] = process.argv.slice(2);
const loads = Number(loadsText || 9);

const mib = (bytes) => `${bytes} B (${(bytes / 1024 / 1024).toFixed(2)} MiB)`;
if (label === 'local server') {
  for (const file of ['Tailsum.wasm', 'Tailsum.js', 'qtloader.js', 'index.html']) {
    const size = (suffix) => fs.statSync(path.join(pageDir, file + suffix)).size;
    console.log(`${file.padEnd(13)} raw ${mib(size(''))}, gzip ${mib(size('.gz'))}, brotli ${mib(size('.br'))}`);
  }
}

const browser = await launch();
const drawn = [];
const downloaded = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    await page.addInitScript(watchFirstDraw);
    await page.goto(url, { timeout: 120000 });
    drawn.push(await waitForWindow(page, 120000));
    downloaded.push(await page.evaluate(() => performance.getEntriesByType('resource')
      .find((entry) => entry.name.endsWith('/Tailsum.wasm'))?.responseEnd ?? NaN));
    await context.close();
  }
} finally {
  await browser.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(' ');
const after = drawn.map((t, i) => t - downloaded[i]);
console.log(`${label}: window drawn after navigation, ${loads} fresh loads (ms): ${list(drawn)}`);
console.log(`${label}: median ${median(drawn).toFixed(0)} ms, fastest ${Math.min(...drawn).toFixed(0)} ms, ` +
            `slowest ${Math.max(...drawn).toFixed(0)} ms`);
console.log(`${label}: Tailsum.wasm downloaded after (ms): ${list(downloaded)}; median ${median(downloaded).toFixed(0)} ms`);
console.log(`${label}: drawn after the download ended (ms): ${list(after)}; median ${median(after).toFixed(0)} ms`);
