// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's load time in headless Chromium: from navigation to the form made (the page's
// globalThis.tailsumReady, a performance.now() time), over several fresh loads, each in a new
// browser context so nothing comes from a cache; beside it when the .wasm's download ended and
// when the document's own load ended. With the local label, the sizes of the files a load
// fetched, raw, gzip and brotli. Figures only, never a pass/fail.
// Usage: node load_time.mjs URL PAGE-DIR [LOADS] [LABEL]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, waitForReady } from '../../tests/web/browser.mjs';

const [url, pageDir, loadsText, label = 'local server'] = process.argv.slice(2);
if (!url || !pageDir) {
  console.error('usage: node load_time.mjs URL PAGE-DIR [LOADS] [LABEL]');
  process.exit(2);
}
const loads = Number(loadsText || 9);

const kib = (bytes) => `${(bytes / 1024).toFixed(1).padStart(8)} KiB`;

// The sizes of the files a load fetched (the page's own address is index.html): raw, gzip and
// brotli, from the page's precompressed copies where it has them (else compressed here at the
// highest settings, marked *), and what the server sends a browser that takes brotli.
function printSizes(fetched) {
  const files = [...new Set(fetched)].filter((f) => fs.existsSync(path.join(pageDir, f))).sort();
  const total = { raw: 0, gzip: 0, brotli: 0, sent: 0 };
  console.log(`${'file'.padEnd(26)}${'raw'.padStart(13)}${'gzip'.padStart(14)}${'brotli'.padStart(14)}${'sent'.padStart(13)}`);
  for (const file of files) {
    const full = path.join(pageDir, file);
    const raw = fs.readFileSync(full);
    const kept = (suffix, make) => (fs.existsSync(full + suffix) ? [fs.statSync(full + suffix).size, ' ']
                                                                   : [make(raw).length, '*']);
    const gzip = kept('.gz', (b) => zlib.gzipSync(b, { level: 9 }));
    const brotli = kept('.br', (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }));
    const sent = brotli[1] === ' ' ? brotli[0] : raw.length;
    total.raw += raw.length;
    total.gzip += gzip[0];
    total.brotli += brotli[0];
    total.sent += sent;
    console.log(`${file.padEnd(26)} ${kib(raw.length)} ${kib(gzip[0])}${gzip[1]} ${kib(brotli[0])}${brotli[1]} ${kib(sent)}`);
  }
  console.log(`${'all'.padEnd(26)} ${kib(total.raw)} ${kib(total.gzip)}  ${kib(total.brotli)}  ${kib(total.sent)}`);
  console.log('(* no precompressed copy: the server sends it raw)');
}

const browser = await launch();
const ready = [];
const wasm = [];
const loaded = [];
try {
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    await page.goto(url, { timeout: 120000 });
    ready.push(await waitForReady(page, 120000));
    const times = await page.evaluate(() => ({
      wasm: performance.getEntriesByType('resource').find((e) => e.name.endsWith('.wasm'))?.responseEnd ?? NaN,
      loaded: performance.getEntriesByType('navigation')[0]?.loadEventEnd ?? NaN,
      fetched: performance.getEntriesByType('resource').map((e) => new URL(e.name))
        .filter((u) => u.origin === location.origin).map((u) => decodeURIComponent(u.pathname.slice(1))),
    }));
    if (i === 0 && label === 'local server') {
      printSizes([...times.fetched.map((f) => f || 'index.html'), 'index.html']);
    }
    wasm.push(times.wasm);
    loaded.push(times.loaded);
    await context.close();
  }
} finally {
  await browser.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(' ');
console.log(`${label}: the form made after navigation, ${loads} fresh loads (ms): ${list(ready)}`);
console.log(`${label}: median ${median(ready).toFixed(0)} ms, fastest ${Math.min(...ready).toFixed(0)} ms, ` +
            `slowest ${Math.max(...ready).toFixed(0)} ms`);
console.log(`${label}: the .wasm downloaded after (ms): ${list(wasm)}; median ${median(wasm).toFixed(0)} ms`);
console.log(`${label}: the document's load event ended after (ms): ${list(loaded)}; median ${median(loaded).toFixed(0)} ms`);
