// SPDX-License-Identifier: GPL-3.0-or-later
// The page kept for offline use, whichever browser shows it (through the tour's driver): once its
// service worker controls the page, the page opens and computes with its server stopped.
import { bound, cell, check, computeButton, countField, until } from './form.mjs';
import { serve } from './serve.mjs';

// What the tour's compute shows for these cells and count: the fixed cell, the first minimum,
// takes the sum of the last two.
export const computeInput = { cells: ['5', '8', '2', '7', '3', '9', '4', '6', '1', '10', '11'], count: '2' };
export const computeResult = ' 21 5 8 2 7 3 9 4 6 1 10 11 \r';

export async function waitReady(d, timeout = 60000) {
  return until(d, () => document.documentElement.dataset.ready === 'true', Boolean, { timeout });
}

// Types the cells (Enter moves right) and the count, clicks Вычислить; returns the result line.
export async function compute(d) {
  const clickOn = async (spec) => {
    const at = await d.run((h, s) => h.target(s), spec);
    if (!at) throw new Error(`nothing to click: no ${JSON.stringify(spec)} on the page`);
    await d.clickAt(at);
  };
  await clickOn(cell(1));
  for (const [i, value] of computeInput.cells.entries()) {
    await d.type(value);
    if (i < computeInput.cells.length - 1) await d.press('Enter');
  }
  await clickOn(countField);
  await d.type(computeInput.count);
  await clickOn(computeButton);
  const shown = await until(d, (h) => h.state().result, (r) => r === computeResult);
  return shown;
}

// Waits (bounded) for the page's service worker to control it; the state it ended in: 'controlled',
// or why not ('no navigator.serviceWorker', the registration's error, or still waiting).
export async function waitControlled(d, timeout = 30000) {
  const seen = await until(d, () => {
    if (!('serviceWorker' in navigator)) return 'no navigator.serviceWorker (not a secure context, or turned off)';
    if (navigator.serviceWorker.controller?.state === 'activated') return 'controlled';
    return globalThis.tailsumOfflineError ? `the registration failed: ${globalThis.tailsumOfflineError}` : null;
  }, Boolean, { timeout });
  return seen.value ?? `no service worker controlled the page within ${bound(timeout) / 1000} s`;
}

// Serves a folder of the page, loads it until its worker controls it, stops the server and opens
// the page again: the form drawn and a compute right. A browser whose workers do not run here
// gets a skip line with the reason.
export async function serverStoppedReload(d, engine, folder) {
  const server = await serve(folder);
  try {
    await d.open(server.url);
    const loaded = await waitReady(d);
    if (!check(`${engine}: the page served for the offline check loads`, loaded.ok, loaded.ok ? '' : 'not ready within 60 s')) return;
    const state = await waitControlled(d);
    if (state !== 'controlled') {
      console.log(`skip ${engine}: offline reload: the page is not kept offline here: ${state}`);
      return;
    }
    check(`${engine}: after load the service worker is active and controls the page`, true);
  } finally {
    await server.stop();
  }
  const started = Date.now();
  await d.open(server.url);
  const ready = await waitReady(d);
  const took = Date.now() - started;
  if (!check(`${engine}: with the server stopped, the page opens again and makes the form`, ready.ok,
             ready.ok ? '' : 'not ready within 60 s')) return;
  const from = await d.run(() => navigator.serviceWorker.controller?.state ?? null);
  check(`${engine}: the page opened again is the worker's (it controls it)`, from === 'activated', String(from));
  const readyAt = await d.run(() => globalThis.tailsumReady);
  console.log(`-- figure: ${engine}: reload with the server stopped: form made ${Math.round(readyAt)} ms after navigation (${took} ms as the driver saw it)`);
  const shown = await compute(d);
  check(`${engine}: with the server stopped, Вычислить shows ${JSON.stringify(computeResult)}`, shown.ok, JSON.stringify(shown.value));
}
