// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an installed, offline program in Debian's headless Chromium: no installability
// error and its icons drawn; its service worker active after a load; a reload with the network
// off and with the server stopped drawing the form and computing; a changed build taken on the
// visit after the worker updated; and the one sentence the page says when opened as a file or
// when its program file cannot be fetched. Each server is the test's own, so it can stop one.
// Usage: node offline_test.mjs PAGE-FOLDER OUT-DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, launchWithProfile, playwrightDriver } from './browser.mjs';
import { bound, check, finish, section, until } from './form.mjs';
import { compute, computeResult, serverStoppedReload, waitControlled, waitReady } from './offline.mjs';
import { serve } from './serve.mjs';

const [folder, outDir] = process.argv.slice(2);
if (!folder || !outDir) {
  console.error('usage: node offline_test.mjs PAGE-FOLDER OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const started = Date.now();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tailsum-offline-'));
// A copy of the page to change as a rebuild would, or to take a file from.
const copyOf = (name) => {
  const to = path.join(scratch, name);
  fs.cpSync(folder, to, { recursive: true });
  return to;
};

// Every console error, page error and failed request, for the check at the end; the pages meant
// to fail are not watched.
const errors = [];
function watch(page, where) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${where}: console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`${where}: page error: ${e.stack ?? e}`));
  page.on('requestfailed', (r) => errors.push(`${where}: failed request ${r.url()}: ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${where}: ${r.status()} for ${r.url()}`); });
}

const loadingText = (p) => p.evaluate(() => document.querySelector('.form-stand-in .loading')?.textContent ?? null);
async function expectLoadingText(p, what, expected) {
  const seen = await until(playwrightDriver(p), () => document.querySelector('.form-stand-in .loading')?.textContent ?? null,
                           (t) => t === expected, { timeout: 20000 });
  check(what, seen.ok, seen.ok ? '' : `within ${bound(20000) / 1000} s the page said ${JSON.stringify(seen.value)}`);
}
// Russian only: Cyrillic, digits, punctuation and the names of the files and commands it gives.
const wholeRussian = (text) => /^[А-Яа-яЁё0-9 .,:;()…–—\-]*$/.test(text.replace(/Tailsum\.wasm|\.\/scripts\/web\.sh serve/g, ''));

const browser = await launch();
try {
  // The page from the build: installable, its worker active, then with the network off and
  // with the server stopped.
  await section('installed and offline', async () => {
    const server = await serve(folder);
    const context = await launchWithProfile(path.join(scratch, 'profile'), { viewport: { width: 1000, height: 700 } });
    try {
      const page = await context.newPage();
      watch(page, 'offline');
      const d = playwrightDriver(page);
      await page.goto(server.url);
      const loaded = await waitReady(d);
      check('the page loads', loaded.ok, loaded.ok ? '' : 'not ready within 60 s');
      const state = await waitControlled(d);
      check('after load the service worker is active and controls the page', state === 'controlled', state);

      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      check('Chromium reads the manifest without errors', manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0,
            `${manifest.url}: ${JSON.stringify(manifest.errors)}`);
      const installability = await cdp.send('Page.getInstallabilityErrors');
      check('Chromium reports no installability error', installability.installabilityErrors.length === 0,
            JSON.stringify(installability.installabilityErrors));
      console.log(`-- figure: installability errors: ${JSON.stringify(installability.installabilityErrors)}`);
      const parsed = JSON.parse(manifest.data);
      const facts = { lang: parsed.lang, start_url: parsed.start_url, scope: parsed.scope, display: parsed.display };
      check('the manifest: lang ru, start_url and scope ./, standalone',
            JSON.stringify(facts) === JSON.stringify({ lang: 'ru', start_url: './', scope: './', display: 'standalone' }),
            JSON.stringify(facts));
      // Each icon fetched and decoded at the size the manifest gives it.
      const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
        const r = await fetch(new URL(icon.src, new URL('manifest.webmanifest', location.href)));
        const out = { src: icon.src, purpose: icon.purpose, sizes: icon.sizes, status: r.status, type: r.headers.get('content-type') };
        if (!r.ok) return out;
        const blob = await r.blob();
        if (icon.type === 'image/svg+xml') {
          const image = new Image();
          image.src = URL.createObjectURL(blob);
          await image.decode();
          return { ...out, drawn: `${image.naturalWidth}x${image.naturalHeight}` };
        }
        const bitmap = await createImageBitmap(blob);
        return { ...out, drawn: `${bitmap.width}x${bitmap.height}` };
      })), parsed.icons);
      for (const icon of icons) {
        const sizeOk = icon.sizes === 'any' ? Boolean(icon.drawn) : icon.drawn === icon.sizes;
        check(`the manifest's icon ${icon.src} (${icon.purpose}) loads and is ${icon.sizes}`, icon.status === 200 && sizeOk,
              JSON.stringify(icon));
      }
      for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
        check(`the manifest has a ${size} ${purpose} icon`, icons.some((i) => i.sizes === size && i.purpose === purpose && i.drawn === size));
      }
      // What the worker keeps.
      const kept = await page.evaluate(async () => {
        const names = await caches.keys();
        const out = [];
        for (const name of names) {
          const cache = await caches.open(name);
          let bytes = 0;
          const entries = [];
          for (const request of await cache.keys()) {
            const size = (await (await cache.match(request)).arrayBuffer()).byteLength;
            bytes += size;
            entries.push(`${new URL(request.url).pathname} ${size}`);
          }
          out.push({ name, bytes, entries });
        }
        return out;
      });
      check('one cache, named for this build', kept.length === 1 && /^tailsum http:\/\/127\.0\.0\.1:\d+\/ \d+\.\d+\.\d+-[0-9a-f]{16}$/.test(kept[0].name),
            JSON.stringify(kept.map((k) => k.name)));
      for (const k of kept) {
        console.log(`-- figure: the cache "${k.name}" holds ${k.entries.length} entries, ${(k.bytes / 1024).toFixed(1)} KiB: ${k.entries.join(', ')}`);
      }

      // The network off for the page, and the HTTP cache emptied, so its files come through the
      // worker. Playwright's offline does not reach the worker's own fetches: the reload with the
      // server stopped, below, is the one only the worker's cache can pass.
      await cdp.send('Network.clearBrowserCache');
      await context.setOffline(true);
      for (const [how, go] of [['with the network off', () => page.reload()],
                               ['with the network off, opened afresh', () => page.goto(server.url)]]) {
        await go();
        const ready = await waitReady(d);
        check(`${how}, the page makes the form`, ready.ok, ready.ok ? '' : 'not ready within 60 s');
        if (!ready.ok) continue;
        console.log(`-- figure: chromium: reload ${how}: form made ${Math.round(await page.evaluate(() => tailsumReady))} ms after navigation`);
        const shown = await compute(d);
        check(`${how}, Вычислить shows ${JSON.stringify(computeResult)}`, shown.ok, JSON.stringify(shown.value));
      }
      await context.setOffline(false);
      await page.close();
    } finally {
      await context.close();
      await server.stop();
    }
    // The server stopped: the same, through the driver the other browsers use too.
    const stopped = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    try {
      const page = await stopped.newPage();
      watch(page, 'server stopped');
      await serverStoppedReload(playwrightDriver(page), 'chromium', folder);
    } finally {
      await stopped.close();
    }
  });

  // A rebuild: a changed file and the worker's new build key, as the build writes them. The
  // visit that finds the new worker still runs the kept files; once it has taken over, the
  // next visit runs the new ones, and with the network off too.
  await section('update after a rebuild', async () => {
    const copy = copyOf('update');
    const server = await serve(copy);
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    try {
      const page = await context.newPage();
      watch(page, 'update');
      const d = playwrightDriver(page);
      await page.goto(server.url);
      const loaded = await waitReady(d);
      check('the copy loads', loaded.ok, loaded.ok ? '' : 'not ready within 60 s');
      const state = await waitControlled(d);
      check('the copy\'s worker controls it', state === 'controlled', state);
      const oldKey = await page.evaluate(async () => (await caches.keys()).join());

      const index = path.join(copy, 'index.html');
      const changed = fs.readFileSync(index, 'utf8').replace('<h1>', '<h1 data-build="next">');
      fs.writeFileSync(index, changed);
      for (const suffix of ['.gz', '.br']) fs.rmSync(`${index}${suffix}`, { force: true });
      const worker = path.join(copy, 'service-worker.js');
      const before = fs.readFileSync(worker, 'utf8');
      const after = before.replace(/const build = "([^"]*)-[0-9a-f]{16}";/, 'const build = "$1-0123456789abcdef";');
      check('the copy\'s worker has a build key to change', after !== before);
      fs.writeFileSync(worker, after);
      for (const suffix of ['.gz', '.br']) fs.rmSync(`${worker}${suffix}`, { force: true });

      const updateStarted = Date.now();
      await page.reload();
      await waitReady(d);
      const meanwhile = await page.evaluate(() => document.querySelector('h1').dataset.build ?? null);
      check('the visit that finds the new worker still runs the kept files', meanwhile === null, String(meanwhile));
      const keys = await (async () => {
        const deadline = Date.now() + bound(30000);
        for (;;) {
          const names = await page.evaluate(async () => caches.keys());
          if (names.length === 1 && names[0].endsWith('-0123456789abcdef')) return { ok: true, names };
          if (Date.now() > deadline) return { ok: false, names };
          await page.waitForTimeout(100);
        }
      })();
      check('the new worker takes over and deletes the old cache', keys.ok,
            keys.ok ? '' : `within 30 s the caches were ${JSON.stringify(keys.names)} (the old one ${oldKey})`);
      console.log(`-- figure: the new worker installed and active ${Date.now() - updateStarted} ms after the visit began`);
      await page.reload();
      await waitReady(d);
      const next = await page.evaluate(() => document.querySelector('h1').dataset.build ?? null);
      check('the visit after runs the new files', next === 'next', String(next));
      await (await context.newCDPSession(page)).send('Network.clearBrowserCache');
      await context.setOffline(true);
      await page.reload();
      const ready = await waitReady(d);
      const offline = ready.ok ? await page.evaluate(() => document.querySelector('h1').dataset.build ?? null) : null;
      check('and so with the network off', ready.ok && offline === 'next', ready.ok ? String(offline) : 'not ready within 60 s');
      const shown = await compute(d);
      check(`the new files compute offline: ${JSON.stringify(computeResult)}`, shown.ok, JSON.stringify(shown.value));
    } finally {
      await context.close();
      await server.stop();
    }
  });

  // The page opened as a file, and a program file the server does not have or the network
  // does not bring: one Russian sentence saying what to do.
  await section('cannot load', async () => {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    try {
      const asFile = await context.newPage();
      await asFile.goto(pathToFileURL(path.resolve(folder, 'index.html')).href);
      await expectLoadingText(asFile, 'opened as a file, the page says to open it from a web server',
        'Страница открыта как файл: программу нужно открыть с веб-сервера, например ./scripts/web.sh serve.');

      const copy = copyOf('missing');
      for (const suffix of ['', '.gz', '.br']) fs.rmSync(path.join(copy, `Tailsum.wasm${suffix}`));
      const server = await serve(copy);
      try {
        const missing = await context.newPage();
        await missing.goto(server.url);
        await expectLoadingText(missing, 'a program file the server lacks: the page says which and what to do',
          'Сервер не отдал файл программы Tailsum.wasm (ответ 404): на сервере должны лежать все файлы страницы.');
        const cut = await context.newPage();
        await cut.route('**/Tailsum.wasm', (route) => route.abort('internetdisconnected'));
        await cut.goto(server.url);
        await expectLoadingText(cut, 'a program file the network does not bring: the page says to check it',
          'Файл программы Tailsum.wasm не загрузился: нет связи с сервером, проверьте сеть и обновите страницу.');
        for (const [what, p] of [['as a file', asFile], ['404', missing], ['no network', cut]]) {
          const text = await loadingText(p);
          check(`${what}: the sentence is wholly Russian`, text !== null && wholeRussian(text), JSON.stringify(text));
        }
      } finally {
        await server.stop();
      }
    } finally {
      await context.close();
    }
  });
  check('no console error, page error or failed request on the pages meant to work', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
finish('chromium offline', outDir, started);
