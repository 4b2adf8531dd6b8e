// SPDX-License-Identifier: GPL-3.0-or-later
// The page's memory over a seeded random run in headless Chromium: real keys, clicks and
// pastes (100 KB ones among them), computes and error boxes, for SECONDS (default 60; 600 for
// ten minutes). Samples the program's wasm memory and the page's JavaScript heap after a
// garbage collection, and prints each sample as a ratio to the first, taken once the form is
// made: a run whose memory is given back stays near 1. Then the same after one 1 MiB paste and
// compute. Figures only, never a pass/fail.
// Usage: node memory.mjs URL [SECONDS] [SEED]
import { launch, waitForReady } from '../../tests/web/browser.mjs';

const [url, secondsText, seedText] = process.argv.slice(2);
if (!url) {
  console.error('usage: node memory.mjs URL [SECONDS] [SEED]');
  process.exit(2);
}
const seconds = Number(secondsText || 60);
let seed = Number(seedText || 20270101) >>> 0;

// A small seeded generator (mulberry32), so a run can be repeated exactly.
function random() {
  seed = (seed + 0x6d2b79f5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// The heap is collected before each sample, so that only what is still held counts.
const browser = await launch(['--js-flags=--expose-gc']);
const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
await context.grantPermissions(['clipboard-read', 'clipboard-write']);
const page = await context.newPage();
await page.goto(url, { timeout: 120000 });
await waitForReady(page, 120000);

// The wasm memory and the live JavaScript heap, in bytes, after the heap is collected.
const sample = () => page.evaluate(() => {
  globalThis.gc();
  return { wasm: Module.HEAP8.buffer.byteLength, heap: performance.memory.usedJSHeapSize };
});
// The text to paste is made in the page, so that none of it is held by this driver. The
// clipboard takes it only while the page has the focus, which a busy machine's other browsers
// may take away: the page is brought to the front and asked again once.
let pastesLost = 0;
const putOnClipboard = async (kind, length) => {
  const write = () => page.evaluate(([k, n]) => {
    const text = k === 'digits' ? '7'.repeat(n) : k === 'fields' ? '12\t'.repeat(n / 3) : 'x'.repeat(n);
    return navigator.clipboard.writeText(text);
  }, [kind, length]);
  try {
    await write();
  } catch {
    await page.bringToFront();
    await write().catch(() => { ++pastesLost; });
  }
};

// Every action is a real key or a click at a control's designed place: Playwright's locators
// keep caches of their own in the page's heap, which would be counted as the page's.
const cellAt = (k) => ({ x: 40 + 65 * k + 32, y: 124 });
const countField = { x: 248 + 160, y: 320 + 10 };
const computeButton = { x: 320 + 88, y: 376 + 16 };
const againButton = { x: 640 + 88, y: 432 + 16 };
const formBox = await page.locator('main .form').boundingBox();
const click = ({ x, y }) => page.mouse.click(formBox.x + x, formBox.y + y);
const closeBox = async () => {
  if (await page.locator('dialog[open]').count()) await page.keyboard.press(pick(['Enter', 'Escape']));
};
const actions = [
  async () => click(cellAt(1 + Math.floor(random() * 11))),
  async () => page.keyboard.type(String(Math.floor(random() * 2000) - 1000)),
  async () => page.keyboard.press(pick(['Tab', 'Shift+Tab', 'Enter', 'ArrowLeft', 'ArrowRight',
                                        'Control+Home', 'Control+End', 'Backspace'])),
  async () => {
    await putOnClipboard(pick(['digits', 'fields', 'letters']), pick([10, 1000, 100 * 1024]));
    await page.keyboard.press('Control+v');
  },
  async () => page.keyboard.press('Control+z'),
  async () => {
    await click(countField);
    await page.keyboard.press('Control+a');
    await page.keyboard.type(String(Math.floor(random() * 14) - 1));
  },
  async () => click(computeButton),
  async () => click(againButton),
];

const first = await sample();
const ratio = (now) => `wasm ${(now.wasm / first.wasm).toFixed(2)}, heap ${(now.heap / first.heap).toFixed(2)}`;
console.log(`at the start: wasm memory ${(first.wasm / 1048576).toFixed(1)} MiB, ` +
            `JavaScript heap ${(first.heap / 1048576).toFixed(1)} MiB`);
const started = Date.now();
let done = 0;
let nextSample = 10;
while (Date.now() - started < seconds * 1000) {
  await closeBox();
  await pick(actions)();
  ++done;
  const elapsed = (Date.now() - started) / 1000;
  if (elapsed >= nextSample) {
    await closeBox();
    console.log(`after ${Math.round(elapsed)} s, ${done} actions: ${ratio(await sample())} of the start`);
    nextSample += seconds >= 120 ? 60 : 10;
  }
}
await closeBox();

// One megabyte pasted into a cell and computed: the box quotes it, and once it is closed and
// the cell emptied the memory should come back.
await click(cellAt(3));
await putOnClipboard('digits', 1024 * 1024);
await page.keyboard.press('Control+v');
await click(computeButton);
await page.locator('dialog[open]').waitFor({ timeout: 60000 })
  .catch(() => { throw new Error('waited 60 s for the box after the megabyte'); });
console.log(`with the megabyte's box open: ${ratio(await sample())} of the start`);
await page.keyboard.press('Escape');
await click(cellAt(3));
await page.keyboard.press('Control+a');
await page.keyboard.press('Backspace');
console.log(`after the box and the cell emptied: ${ratio(await sample())} of the start ` +
            `(wasm memory can grow but never shrink)`);
if (pastesLost) console.log(`${pastesLost} pastes left out: the clipboard refused the text twice`);
await browser.close();
