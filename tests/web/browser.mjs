// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium under Playwright, as the page test and the load benchmark use it.
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.TAILSUM_CHROMIUM || '/usr/lib/chromium/chromium';

// Nothing of the browser's own on the network while it is timed. The page draws on a 2D canvas:
// WebGL is off, as on a machine without a usable GPU, and the page must not need it.
const flags = [
  '--disable-3d-apis',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--metrics-recording-only',
];

export async function launch() {
  // Chromium's sandbox refuses to run as root; a user keeps it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox', ...flags] : flags;
  return chromium.launch({ executablePath: chromiumPath, args, timeout: 60000 });
}

// Before any of the page's scripts: notes when the program first draws into a canvas, as
// milliseconds since navigation started, and the next frame after it, when it is on screen.
export function watchFirstDraw() {
  const contexts = [[globalThis.CanvasRenderingContext2D, ['putImageData', 'drawImage']],
                    [globalThis.WebGLRenderingContext, ['drawArrays', 'drawElements']],
                    [globalThis.WebGL2RenderingContext, ['drawArrays', 'drawElements']]];
  for (const [context, names] of contexts) {
    if (!context) continue;
    for (const name of names) {
      const draw = context.prototype[name];
      context.prototype[name] = function (...args) {
        if (globalThis.tailsumFirstDraw === undefined) {
          globalThis.tailsumFirstDraw = performance.now();
          requestAnimationFrame(() => { globalThis.tailsumDrawn = performance.now(); });
        }
        return draw.apply(this, args);
      };
    }
  }
}

// Waits (bounded) for the program's window to be on screen; returns when, in ms after navigation.
export async function waitForWindow(page, timeout = 60000) {
  await page.waitForFunction(() => globalThis.tailsumDrawn !== undefined, null, { timeout })
    .catch(() => { throw new Error(`the program did not draw its window within ${timeout / 1000} s`); });
  return page.evaluate(() => globalThis.tailsumDrawn);
}
