// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's headless Chromium through Playwright: the tour (tour.mjs), then what only
// Chromium's emulation and DevTools reach: what a screen reader gets, print, dark and forced
// colours, a 1 MiB paste, a phone, 200 % zoom and a small window, the page without scripts; and
// no console or page error anywhere.
// Usage: node page_test.mjs URL OUT-DIR
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { describeTree, openTree, readTree } from './ax_tree.mjs';
import { launch, playwrightDriver, waitForReady } from './browser.mjs';
import {
  bound, caption, cell, check, computeButton, countField, countLabel, finish, formSize, pageScript, section,
} from './form.mjs';
import { tour } from './tour.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node page_test.mjs URL OUT-DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const started = Date.now();
const origin = new URL(url).origin;

// Every console error and page error of every page, for the check at the end.
const errors = [];
function watch(page, where) {
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${where}: console: ${m.text()} (${m.location().url || 'no address'})`);
  });
  page.on('pageerror', (e) => errors.push(`${where}: page error: ${e.stack ?? e}`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${where}: ${r.status()} for ${r.url()}`); });
}

const run = (page, fn, ...args) => page.evaluate(pageScript(fn, args));
async function tap(page, spec) {
  const at = await run(page, (h, s) => h.target(s), spec);
  if (!at) throw new Error(`nothing to tap: no ${JSON.stringify(spec)}`);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}
async function clickOn(page, spec) {
  const at = await run(page, (h, s) => h.target(s), spec);
  if (!at) throw new Error(`nothing to click: no ${JSON.stringify(spec)}`);
  await page.mouse.click(at.x, at.y);
}
// Waits (bounded, stretched) for fn in the page to hold; returns the last value and whether it
// held.
async function until(page, fn, ok, args = [], timeout = 20000) {
  const deadline = Date.now() + bound(timeout);
  for (;;) {
    const value = await run(page, fn, ...args);
    if (ok(value)) return { value, ok: true };
    if (Date.now() > deadline) return { value, ok: false };
    await page.waitForTimeout(50);
  }
}
async function openPage(context, where) {
  const page = await context.newPage();
  watch(page, where);
  await page.goto(url);
  await waitForReady(page);
  return page;
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white), and the contrast of two.
const luminance = ([r, g, b]) => {
  const lin = (c) => { const v = c / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
};
const contrast = (a, b) => (Math.max(luminance(a), luminance(b)) + 0.05) / (Math.min(luminance(a), luminance(b)) + 0.05);
// The colour drawn at points of the viewport, from a screenshot.
async function colours(page, points) {
  const image = PNG.sync.read(await page.screenshot());
  const scale = image.width / page.viewportSize().width;
  return points.map(({ x, y }) => {
    const i = (Math.round(y * scale) * image.width + Math.round(x * scale)) * 4;
    return [image.data[i], image.data[i + 1], image.data[i + 2]];
  });
}

const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  const page = await context.newPage();
  watch(page, 'tour');
  const driver = playwrightDriver(page);

  await section('the tour', () => tour(driver, url, outDir));

  // Ctrl+Tab, which Chromium lets a page have when it is driven: it leaves the grid as Ctrl+↓ does.
  await section('Ctrl+Tab', async () => {
    for (const [chord, name] of [['Control+Tab', 'Вычислить'], ['Control+Shift+Tab', 'Еще раз']]) {
      await clickOn(page, cell(4));
      await page.keyboard.press(chord);
      const left = await until(page, (h) => h.focus(), (f) => f?.name === name);
      check(`${chord} in the grid leaves it for ${name}`, left.ok, JSON.stringify(left.value));
    }
  });

  // What a screen reader gets: Chromium's accessibility tree.
  await section('accessibility tree', async () => {
    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const all = [];
    const walk = (n, parent) => { all.push({ ...n, parent }); for (const c of n.children ?? []) walk(c, n); };
    walk(snapshot, null);
    const grids = all.filter((n) => n.role === 'grid');
    check('one grid, named "Массив"', grids.length === 1 && grids[0].name === 'Массив',
          JSON.stringify(grids.map((g) => g.name)));
    const inGrid = [];
    const collect = (n) => { inGrid.push(n); for (const c of n.children ?? []) collect(c); };
    if (grids[0]) collect(grids[0]);
    const boxes = inGrid.filter((n) => n.role === 'textbox').map((n) => n.name);
    check('the grid\'s text boxes are "Столбец 1" … "Столбец 11", in order',
          JSON.stringify(boxes) === JSON.stringify(Array.from({ length: 11 }, (_, i) => `Столбец ${i + 1}`)),
          JSON.stringify(boxes));
    const gridcells = inGrid.filter((n) => n.role === 'gridcell');
    check('the grid has 11 cells a screen reader sees (the fixed one hidden)', gridcells.length === 11,
          `${gridcells.length} gridcells`);
    for (const [role, name] of [['button', 'Вычислить'], ['button', 'Еще раз'], ['textbox', countLabel],
                                ['heading', caption]]) {
      check(`a ${role} named "${name}"`, all.some((n) => n.role === role && n.name === name));
    }
    const session = await openTree(page);
    const tree = await readTree(session);
    fs.writeFileSync(path.join(outDir, 'ax-tree.txt'), `${describeTree(tree)}\n`);
    const nameless = tree.filter((n) => n.focusable && !n.name && !n.node.ignored);
    check('no focusable node without a name', nameless.length === 0,
          nameless.map((n) => `${n.role} ${JSON.stringify(n.value ?? '')}`).join(', '));
    const live = tree.filter((n) => n.live === 'polite' && !n.node.ignored && n.role !== 'StaticText' && n.role !== 'InlineTextBox');
    check('the result line is a polite live region', live.length === 1, `${live.length} polite live regions`);
    // The box as a screen reader gets it.
    await clickOn(page, countField);
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    await clickOn(page, computeButton);
    let dialog;
    for (const deadline = Date.now() + bound(20000); !dialog && Date.now() < deadline;) {
      dialog = (await readTree(session)).find((n) => (n.role === 'dialog' || n.role === 'alertdialog') && n.modal);
      if (!dialog) await page.waitForTimeout(100);
    }
    check('the box: a modal dialog named "Tailsum", described by its message',
          dialog?.name === 'Tailsum' && dialog.description === "'' is not a valid integer value.",
          JSON.stringify(dialog && { role: dialog.role, name: dialog.name, description: dialog.description }));
    fs.writeFileSync(path.join(outDir, 'ax-tree-box.txt'), `${describeTree(await readTree(session))}\n`);
    await page.keyboard.press('Enter');
    await session.detach();
  });

  // Print: the form and the result line are on the paper.
  await section('print', async () => {
    await clickOn(page, countField);
    await page.keyboard.type('2');
    await clickOn(page, computeButton);
    const shown = await until(page, (h) => h.result().textContent, (t) => t.startsWith(' ') && t.endsWith('\r'));
    check('a result line to print', shown.ok, JSON.stringify(shown.value));
    await page.emulateMedia({ media: 'print' });
    const printed = await run(page, (h) => {
      const visible = (e) => {
        const s = getComputedStyle(e);
        const r = e.getBoundingClientRect();
        return s.display !== 'none' && s.visibility === 'visible' && Number(s.opacity) > 0 && r.width > 0 && r.height > 0;
      };
      const f = h.form();
      const r = h.result();
      return { form: visible(f), formSize: [f.getBoundingClientRect().width, f.getBoundingClientRect().height],
               result: visible(r), text: r.textContent, grid: visible(h.grid()), matches: matchMedia('print').matches };
    });
    check('print media: the form and its grid are shown', printed.matches && printed.form && printed.grid,
          JSON.stringify(printed));
    check('print media: the result line is shown with its text', printed.result && printed.text === shown.value,
          JSON.stringify(printed));
    await page.screenshot({ path: path.join(outDir, 'print.png'), fullPage: true });
    await page.emulateMedia({ media: null });
  });

  // Dark, and forced colours: a dark page, a dark form, and the box's title bar as dark as the
  // box (the colours read from what is drawn).
  await section('dark and forced colours', async () => {
    const modes = [
      ['dark', { colorScheme: 'dark', forcedColors: 'none' }, true],
      ['dark, forced colours', { colorScheme: 'dark', forcedColors: 'active' }, true],
      ['light, forced colours', { colorScheme: 'light', forcedColors: 'active' }, false],
    ];
    for (const [index, [how, media, dark]] of modes.entries()) {
      await page.emulateMedia(media);
      const places = await run(page, (h) => {
        const f = h.form().getBoundingClientRect();
        // A point of the page beside the form, and one of the form away from its controls.
        return { page: { x: Math.min(f.right + 40, innerWidth - 5), y: f.top + 100 },
                 form: { x: f.left + 10, y: f.top + 500 } };
      });
      // The colours once the page is drawn in the scheme: the same two readings in a row.
      let pageColour, formColour, previous = '';
      for (const deadline = Date.now() + bound(20000); Date.now() < deadline; await page.waitForTimeout(100)) {
        [pageColour, formColour] = await colours(page, [places.page, places.form]);
        const now = JSON.stringify([pageColour, formColour]);
        if (now === previous && (!dark || (luminance(pageColour) < 0.2 && luminance(formColour) < 0.3))) break;
        previous = now;
      }
      if (dark) {
        check(`${how}: a dark page`, luminance(pageColour) < 0.2, `rgb ${pageColour}`);
        check(`${how}: a dark form`, luminance(formColour) < 0.3, `rgb ${formColour}`);
      }
      await page.screenshot({ path: path.join(outDir, `colours-${index}.png`) });
      // The box: its title bar, the box's body, the title's text colour.
      await clickOn(page, countField);
      await page.keyboard.press('Control+a');
      await page.keyboard.press('Backspace');
      await clickOn(page, computeButton);
      const box = await until(page, (h) => {
        const d = h.openDialog();
        if (!d) return null;
        const title = [...d.querySelectorAll('*')].find((e) => e.children.length === 0 && h.text(e) === 'Tailsum');
        // The title bar: the title's nearest box with a background of its own.
        let bar = title;
        while (bar && bar !== d && getComputedStyle(bar).backgroundColor.match(/rgba\(.*, 0\)|transparent/)) {
          bar = bar.parentElement;
        }
        const b = bar.getBoundingClientRect();
        const t = title.getBoundingClientRect();
        const m = document.getElementById(d.getAttribute('aria-describedby'))?.getBoundingClientRect();
        const box = d.getBoundingClientRect();
        return { bar: { x: b.left + 2, y: b.top + 2 }, barIsBox: bar === d, titleColour: getComputedStyle(title).color,
                 body: { x: box.left + 4, y: (m ? m.bottom : box.top + box.height / 2) + 2 },
                 barStyle: getComputedStyle(bar).backgroundColor, textIn: { x: t.left, y: t.top, w: t.width, h: t.height } };
      }, Boolean);
      if (!check(`${how}: the box opens`, box.ok)) continue;
      const [barColour, bodyColour] = await colours(page, [box.value.bar, box.value.body]);
      const title = box.value.titleColour.match(/\d+/g).slice(0, 3).map(Number);
      await page.screenshot({ path: path.join(outDir, `colours-${index}-box.png`) });
      if (dark) {
        check(`${how}: a dark box`, luminance(bodyColour) < 0.3, `rgb ${bodyColour}`);
        check(`${how}: a dark title bar on the dark box`, luminance(barColour) < 0.3, `rgb ${barColour} (${box.value.barStyle})`);
      } else {
        check(`${how}: no light title bar on a dark box`, !(luminance(bodyColour) < 0.3 && luminance(barColour) > 0.5),
              `bar rgb ${barColour}, box rgb ${bodyColour}`);
      }
      check(`${how}: the title "Tailsum" readable on its bar (contrast ≥ 3)`, contrast(title, barColour) >= 3,
            `text rgb ${title} on rgb ${barColour}: ${contrast(title, barColour).toFixed(1)}`);
      await page.keyboard.press('Enter');
    }
    await page.emulateMedia({ colorScheme: null, forcedColors: null });
  });

  // A megabyte pasted: the page keeps its width, the form stays in view.
  await section('1 MiB paste', async () => {
    const big = '1234567890'.repeat(104858).slice(0, 1 << 20);
    const width = async () => run(page, (h) => {
      const f = h.form().getBoundingClientRect();
      return { scrollWidth: document.documentElement.scrollWidth, innerWidth, formLeft: f.left, formTop: f.top,
               inView: f.left >= 0 && f.left < innerWidth && f.top < innerHeight && f.bottom > 0 };
    });
    const fits = (w) => w.scrollWidth <= w.innerWidth + 16 && w.inView;
    await page.evaluate((t) => navigator.clipboard.writeText(t), big);
    await clickOn(page, cell(1));
    await page.keyboard.press('Control+v');
    const pasted = await until(page, (h) => h.cells()[0].length, (n) => n === big.length, [], 20000);
    check('1 MiB of digits pasted into column 1', pasted.ok, `${pasted.value} characters`);
    const after = await width();
    check('after the paste the page is no wider than the window, the form in view', fits(after), JSON.stringify(after));
    await clickOn(page, computeButton);
    const box = await until(page, (h) => {
      const d = h.openDialog();
      return d && { width: d.getBoundingClientRect().width, left: d.getBoundingClientRect().left,
                    length: d.textContent.length };
    }, Boolean, [], 20000);
    check('Вычислить: the box quotes the megabyte', box.ok && box.value.length > big.length, JSON.stringify(box.value));
    const withBox = await width();
    check('with that box the page is no wider than the window', withBox.scrollWidth <= withBox.innerWidth + 16 &&
          box.value && box.value.left >= 0 && box.value.left + box.value.width <= withBox.innerWidth + 1,
          JSON.stringify({ ...withBox, box: box.value }));
    await page.screenshot({ path: path.join(outDir, 'megabyte-box.png') });
    await page.keyboard.press('Enter');
    // A megabyte of tab-separated fields: eleven land, the rest are dropped.
    await page.evaluate((t) => navigator.clipboard.writeText(t), '7\t'.repeat(1 << 19));
    await clickOn(page, cell(1));
    await page.keyboard.press('Control+v');
    const fields = await until(page, (h) => h.cells(), (c) => c.every((v) => v === '7'), [], 20000);
    check('1 MiB of tab-separated fields fills the eleven cells', fields.ok,
          JSON.stringify(fields.value.map((v) => v.slice(0, 20))));
    const afterFields = await width();
    check('the page keeps its width, the form in view', fits(afterFields), JSON.stringify(afterFields));
  });
  await context.close();

  // A phone: taps land on the cells and buttons; a one-finger drag on the form scrolls the
  // page, and taps land where tapped after it.
  await section('phone', async () => {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
    try {
      const p = await openPage(phone, 'phone');
      const modes = await run(p, (h) => ({ count: h.count().getAttribute('inputmode'),
                                           cells: h.cells().map((_, i) => h.cell(i + 1).getAttribute('inputmode')) }));
      const friendly = (mode) => mode === null || ['numeric', 'decimal', 'tel'].includes(mode);
      check('the count field\'s inputmode, if set, is a numeric one', friendly(modes.count), JSON.stringify(modes.count));
      check('the cells\' inputmode, if set, is a numeric one', modes.cells.every(friendly), JSON.stringify(modes.cells));
      await p.screenshot({ path: path.join(outDir, 'phone-loaded.png') });
      const focusAt = (h) => h.state();
      for (const k of [1, 6, 11]) {
        await tap(p, cell(k));
        const got = await until(p, focusAt, (s) => s.column === k);
        check(`a tap on column ${k} puts the focus there`, got.ok, JSON.stringify(got.value.focus));
        await p.keyboard.type(`${k}`);
      }
      const typed = await run(p, (h) => h.cells());
      check('what the keyboard typed after the taps is in the tapped cells',
            typed[0] === '1' && typed[5] === '6' && typed[10] === '11', JSON.stringify(typed));
      await tap(p, computeButton);
      const box = await until(p, focusAt, (s) => s.dialog !== null);
      check('a tap on Вычислить with no count opens the box', box.ok, JSON.stringify(box.value));
      await tap(p, { role: 'button', name: 'OK' });
      const closed = await until(p, focusAt, (s) => s.dialog === null);
      check('a tap on OK closes it', closed.ok, JSON.stringify(closed.value.dialog));
      await tap(p, countField);
      await p.keyboard.type('3');
      await tap(p, computeButton);
      const result = await until(p, (h) => h.result().textContent, (t) => t === ' 11 1 0 0 0 0 6 0 0 0 0 11 \r');
      check('the count tapped and typed, Вычислить tapped: the result line', result.ok, JSON.stringify(result.value));

      // One finger dragged on the form, away from its controls.
      const cdp = await phone.newCDPSession(p);
      const scroll = () => p.evaluate(() => ({ x: scrollX, y: scrollY, left: visualViewport.pageLeft, top: visualViewport.pageTop }));
      const drag = async (from, dx, dy) => {
        const point = (t) => [{ x: from.x + dx * t, y: from.y + dy * t, id: 1 }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
        for (let step = 1; step <= 10; ++step) {
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(step / 10) });
          await p.waitForTimeout(16);
        }
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        // Until the scroll the drag set off has ended: the same place three readings in a row.
        let last = '', still = 0;
        for (const deadline = Date.now() + bound(20000); still < 2 && Date.now() < deadline;) {
          await p.waitForTimeout(100);
          const now = JSON.stringify(await scroll());
          still = now === last ? still + 1 : 0;
          last = now;
        }
      };
      await p.evaluate(() => scrollTo(0, 0));
      const before = await scroll();
      const start = await run(p, (h) => {
        const f = h.form().getBoundingClientRect();
        return { x: Math.min(f.left + 300, innerWidth - 20), y: f.top + 500 > innerHeight ? innerHeight - 40 : f.top + 500 };
      });
      await drag(start, -250, -150);
      const after = await scroll();
      check('a one-finger drag on the form scrolls the page', after.left > before.left + 50 || after.x > before.x + 50 ||
            after.top > before.top + 50 || after.y > before.y + 50, `${JSON.stringify(before)} → ${JSON.stringify(after)}`);
      await p.screenshot({ path: path.join(outDir, 'phone-dragged.png') });
      // A tap after it, at a cell now in view, lands on that cell.
      const visibleCell = await run(p, (h) => {
        const v = visualViewport;
        for (let k = 1; k <= 11; ++k) {
          const r = h.cell(k).getBoundingClientRect();
          if (r.left >= v.offsetLeft && r.right <= v.offsetLeft + v.width && r.top >= v.offsetTop &&
              r.bottom <= v.offsetTop + v.height) {
            return { k, x: (r.left + r.width / 2 - v.offsetLeft) * v.scale, y: (r.top + r.height / 2 - v.offsetTop) * v.scale };
          }
        }
        return null;
      });
      if (check('after the drag a cell is in view', visibleCell !== null)) {
        await p.touchscreen.tap(visibleCell.x, visibleCell.y);
        const got = await until(p, focusAt, (s) => s.column === visibleCell.k);
        check(`after the drag a tap on column ${visibleCell.k} lands there`, got.ok, JSON.stringify(got.value.focus));
      }
    } finally {
      await phone.close();
    }
  });

  // 200 % zoom on a 896×540 window (a 448×270 CSS px viewport at twice the density), and a small
  // window: the wheel scrolls the page over the form; Tab to Еще раз brings it wholly into view.
  await section('zoom and small window', async () => {
    for (const [how, viewport, density] of [['200 % zoom', { width: 448, height: 270 }, 2],
                                             ['a 600×400 window', { width: 600, height: 400 }, 1]]) {
      const zoomed = await browser.newContext({ viewport, deviceScaleFactor: density });
      try {
        const p = await openPage(zoomed, how);
        const scroll = () => p.evaluate(() => ({ x: scrollX, y: scrollY }));
        const over = await run(p, (h) => {
          const f = h.form().getBoundingClientRect();
          return { x: Math.max(f.left, 0) + 100, y: Math.max(f.top, 0) + 60 };
        });
        await p.mouse.move(over.x, over.y);
        const before = await scroll();
        await p.mouse.wheel(0, 200);
        const down = await until(p, () => scrollY, (y) => y > before.y);
        check(`${how}: the wheel over the form scrolls the page down`, down.ok, `${before.y} → ${down.value}`);
        await p.mouse.wheel(200, 0);
        const right = await until(p, () => scrollX, (x) => x > before.x);
        check(`${how}: the wheel sideways over the form scrolls the page across`, right.ok, `${before.x} → ${right.value}`);
        await p.evaluate(() => scrollTo(0, 0));
        await clickOn(p, cell(1));
        for (const key of ['Control+ArrowDown', 'Tab', 'Tab']) await p.keyboard.press(key);
        const inView = await until(p, (h) => {
          const e = document.activeElement;
          const r = e.getBoundingClientRect();
          return { name: h.name(e), left: r.left, top: r.top, right: r.right, bottom: r.bottom, innerWidth, innerHeight };
        }, (v) => v.name === 'Еще раз' && v.left >= 0 && v.top >= 0 && v.right <= v.innerWidth && v.bottom <= v.innerHeight);
        check(`${how}: Tab to Еще раз brings it wholly into view`, inView.ok, JSON.stringify(inView.value));
        await p.screenshot({ path: path.join(outDir, `zoom-${viewport.width}.png`) });
        const size = await run(p, (h) => [h.form().clientWidth, h.form().clientHeight]);
        check(`${how}: the form keeps its designed size (the page scrolls)`,
              size[0] === formSize.width && size[1] === formSize.height, JSON.stringify(size));
      } finally {
        await zoomed.close();
      }
    }
  });

  // Without scripts the caption is there from the page's own HTML.
  await section('without scripts', async () => {
    const bare = await browser.newContext({ javaScriptEnabled: false });
    try {
      const p = await bare.newPage();
      await p.goto(url);
      const h1 = await p.locator('h1').first().textContent();
      check('without scripts the caption shows in the h1 and the title', h1.trim() === caption && (await p.title()) === caption,
            JSON.stringify(h1));
    } finally {
      await bare.close();
    }
  });
  check('no console error or page error on any page', errors.length === 0, errors.join('\n'));
} finally {
  await browser.close();
}
finish('chromium', outDir, started);
