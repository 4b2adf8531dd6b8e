// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's load time: from navigation to the program's first frame on screen, over
// several fresh page loads (a new browser context each, so nothing comes from a cache), and
// the sizes of what a browser downloads. Figures only, never a pass/fail.
// Usage: node load_time.mjs URL PAGE-DIR [LOADS]
import fs from 'node:fs';
import path from 'node:path';
import { launch, waitForWindow, watchFirstDraw } from '../../tests/web/browser.mjs';

const [url, pageDir, loadsText] = process.argv.slice(2);
const loads = Number(loadsText || 9);

const mib = (bytes) => `${bytes} B (${(bytes / 1024 / 1024).toFixed(2)} MiB)`;
for (const file of ['Tailsum.wasm', 'Tailsum.js', 'qtloader.js', 'index.html']) {
  const size = (suffix) => fs.statSync(path.join(pageDir, file + suffix)).size;
  console.log(`${file.padEnd(13)} raw ${mib(size(''))}, gzip ${mib(size('.gz'))}, brotli ${mib(size('.br'))}`);
}

const browser = await launch();
const times = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    await page.addInitScript(watchFirstDraw);
    await page.goto(url);
    times.push(await waitForWindow(page));
    await context.close();
  }
} finally {
  await browser.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`window drawn after navigation, ${loads} fresh loads (ms): ${times.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`median ${median.toFixed(0)} ms, fastest ${sorted[0].toFixed(0)} ms, slowest ${sorted[sorted.length - 1].toFixed(0)} ms`);
