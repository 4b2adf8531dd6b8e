// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium under Playwright, as the page test and the load benchmark use it, and the
// tour's driver on a Playwright page.
import { chromium } from 'playwright-core';
import { bound, pageScript } from './form.mjs';

export const chromiumPath = process.env.TAILSUM_CHROMIUM || '/usr/lib/chromium/chromium';
export const runsAsRoot = process.getuid && process.getuid() === 0;

// Nothing of the browser's own on the network while it is tested or timed.
export const chromiumFlags = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-sync',
  '--no-first-run',
  '--no-default-browser-check',
  '--metrics-recording-only',
];

// Chromium's sandbox refuses to run as root; a user keeps it.
const chromiumArgs = (extraFlags = []) => {
  const flags = [...chromiumFlags, ...extraFlags];
  return runsAsRoot ? ['--no-sandbox', ...flags] : flags;
};

export async function launch(extraFlags = []) {
  return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs(extraFlags), timeout: bound(60000) });
}

// A browser with a profile in `folder`, as a user's is: what Chromium installs as a program must
// not be in an incognito context, as the contexts of launch() are.
export async function launchWithProfile(folder, options = {}) {
  return chromium.launchPersistentContext(folder, { executablePath: chromiumPath, args: chromiumArgs(), timeout: bound(60000), ...options });
}

// Waits (bounded) for the form to be made; returns globalThis.tailsumReady (ms after navigation).
export async function waitForReady(page, timeout = 60000) {
  timeout = bound(timeout);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', null, { timeout })
    .catch(() => { throw new Error(`the page did not set data-ready="true" within ${timeout / 1000} s`); });
  return page.evaluate(() => globalThis.tailsumReady);
}

// The tour's driver (see tour.mjs) on a Playwright page; the clipboard is the browser's own,
// which the context must have been granted.
export function playwrightDriver(page, engine = 'chromium') {
  return {
    engine,
    open: (url) => page.goto(url),
    run: (fn, ...args) => page.evaluate(pageScript(fn, args)),
    clickAt: ({ x, y }) => page.mouse.click(x, y),
    drag: async (from, to) => {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 8 });
      await page.mouse.up();
    },
    type: (text) => page.keyboard.type(text),
    press: (chord) => page.keyboard.press(chord),
    screenshot: (file, selector) => (selector ? page.locator(selector).screenshot({ path: file })
                                              : page.screenshot({ path: file })),
    clipboard: {
      how: 'navigator.clipboard, with the permission granted',
      read: () => page.evaluate(() => navigator.clipboard.readText()),
      write: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
    },
  };
}
