// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the web page in headless Chromium with real key and mouse events, and checks what it
// draws against reference pictures (tests/web/expected) and against itself, and what a screen
// reader gets of it after each step: Chromium's accessibility tree (kept as ax-*.txt).
// Usage: node page_test.mjs URL OUT-DIR      (UPDATE_REFERENCE=1 writes the reference pictures)
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { describeTree, focusedNode, inside, openTree, textOf, waitForTree } from './ax_tree.mjs';
import { launch, waitForWindow, watchFirstDraw } from './browser.mjs';
import {
  againButton, caption, cellCentre as formCell, check, computeButton, countField,
  differingPixels, finish, grid, matchesReference as matches, okButton as ok,
  resultLine, tourCells as cells, withoutCaret,
} from './form.mjs';

const [url, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });

// A cell's editing menu: how far below the click each item the test chooses is.
const menuRows = { cut: 58, copy: 80, paste: 102 };

// Whether the program's windows are drawn whole at the page's density: each canvas holds a pixel for
// each device pixel its window covers (Qt's density: the browser's, times a pinch's zoom while
// that is below 1), and none of them is left blank, as a canvas is when it is resized but not
// drawn again. Waits up to 5 s for the drawing.
async function drawnWhole(page, after) {
  let state;
  for (let i = 0; i < 50; ++i) {
    state = await page.evaluate(() => {
      const roots = [...document.querySelectorAll('*')].map((e) => e.shadowRoot).filter(Boolean);
      const density = Math.min(devicePixelRatio * visualViewport.scale, devicePixelRatio);
      return roots.flatMap((r) => [...r.querySelectorAll('canvas')]).map((canvas) => {
        const css = canvas.getBoundingClientRect();
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let blank = 0;
        for (let a = 3; a < pixels.length; a += 4) if (pixels[a] !== 255) ++blank;
        return { width: canvas.width, height: canvas.height, want: [css.width * density, css.height * density],
                 blank };
      });
    });
    const whole = (c) => Math.abs(c.width - c.want[0]) < 1.5 && Math.abs(c.height - c.want[1]) < 1.5 && c.blank === 0;
    if (state.length > 0 && state.every(whole)) {
      return { ok: true, detail: state.map((c) => `${c.width}x${c.height}`).join(', ') };
    }
    await page.waitForTimeout(100);
  }
  return { ok: false, detail: `after ${after}, within 5 s: ${JSON.stringify(state)}` };
}

// A phone-sized touch browser (Chromium's emulation of one): the whole form at load, scaled to the
// screen's width; a tap on a cell brings up a numeric keyboard; what the keyboard commits lands
// exactly.
async function phoneTour() {
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true });
  try {
    const page = await phone.newPage();
    await page.addInitScript(watchFirstDraw);
    await page.goto(url);
    await waitForWindow(page);
    await page.waitForTimeout(500);
    const view = () => page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const v = window.visualViewport;
      return { left: r.left + window.scrollX, right: r.right + window.scrollX, width: r.width,
               viewLeft: v.pageLeft, viewWidth: v.width, scale: v.scale };
    });
    const loaded = await view();
    check('a phone shows the whole form at load', loaded.left >= loaded.viewLeft &&
          loaded.right <= loaded.viewLeft + loaded.viewWidth + 0.5 && loaded.width === 897, JSON.stringify(loaded));
    await page.screenshot({ path: path.join(outDir, 'phone-loaded.png') });

    const screenBox = await page.locator('#screen').boundingBox();
    const scale = screenBox.width / 897;
    const at = (p) => ({ x: screenBox.x + p.x * scale, y: screenBox.y + p.y * scale });
    const cdp = await phone.newCDPSession(page);
    // The element a phone's keyboard types into: the focused one, inside the shadow root the
    // program's windows are drawn in if it is there.
    const keyboardTarget = () => page.evaluate(() => {
      let active = document.activeElement;
      while (active?.shadowRoot?.activeElement) active = active.shadowRoot.activeElement;
      return { tag: active?.tagName, inputMode: active?.getAttribute('inputmode'),
               name: active?.getAttribute('aria-label') };
    });
    // Waits (bounded) for the element the keyboard types into to be named so.
    const targetNamed = async (name) => {
      let target;
      for (let i = 0; i < 50 && (target = await keyboardTarget()).name !== name; ++i) await page.waitForTimeout(100);
      return target;
    };
    // What a phone's keyboard sends: a whole word committed at once, or a word composed key by
    // key and then committed.
    const compose = (text) => cdp.send('Input.imeSetComposition',
                                       { text, selectionStart: text.length, selectionEnd: text.length });
    const commits = [
      ['"-13" committed at once', 1, async () => cdp.send('Input.insertText', { text: '-13' }), '-13'],
      ['a composition of "5" then "6"', 2, async () => {
        await compose('5');
        await compose('56');
        await cdp.send('Input.insertText', { text: '56' });
      }, '56'],
    ];
    for (const [how, col, commit, expected] of commits) {
      const cell = at(formCell(col));
      await page.touchscreen.tap(cell.x, cell.y);
      await page.waitForTimeout(300);
      const target = await keyboardTarget();
      check(`a tap on cell ${col} gives a numeric keyboard`, target.tag === 'INPUT' && target.inputMode === 'numeric',
            JSON.stringify(target));
      await commit();
      await page.keyboard.press('Enter');
      // Enter takes the text into the cell and moves on; the cell keeps it (its name no longer
      // says it is empty), and the editor opened on it again holds it. The tap comes as a
      // person's would, not within the few milliseconds the focus takes to move on.
      const next = await targetNamed(`Столбец ${col + 1}, пусто`);
      check(`a phone's keyboard: Enter after ${how} moves on to the next cell`, next.name === `Столбец ${col + 1}, пусто`,
            `${JSON.stringify(next)} within 5 s`);
      await page.waitForTimeout(300);
      await page.touchscreen.tap(cell.x, cell.y);
      const again = await targetNamed(`Столбец ${col}`);
      const owner = await page.evaluate(() => window.tailsumKeyboardOwner());
      check(`a phone's keyboard: ${how} lands as ${expected}`,
            again.name === `Столбец ${col}` && owner.inGrid && owner.text === expected,
            `${JSON.stringify(again)}, ${JSON.stringify(owner)} within 5 s`);
    }

    // Two fingers spread on the form zoom the page in, and the form is drawn whole at the new
    // density; one finger dragged on the form then pans the page.
    const touch = async (points) => {
      const [start, end] = [points(0), points(1)];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: start });
      for (let step = 1; step <= 10; ++step) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(step / 10) });
        await page.waitForTimeout(16);
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await page.waitForTimeout(300);
      return end;
    };
    const middle = at({ x: 448, y: 270 });
    await touch((t) => [{ x: middle.x - 50 - 150 * t, y: middle.y, id: 1 }, { x: middle.x + 50 + 150 * t, y: middle.y, id: 2 }]);
    const pinched = await view();
    check('a pinch on the form zooms the page in', pinched.scale > loaded.scale * 1.5, JSON.stringify(pinched));
    const drawn = await drawnWhole(page, 'a pinch');
    check('after a pinch the form is drawn whole at the new density', drawn.ok, drawn.detail);
    await touch((t) => [{ x: middle.x - 200 * t, y: middle.y, id: 3 }]);
    const panned = await view();
    check('a drag on the form pans the page', panned.viewLeft > pinched.viewLeft + 50, JSON.stringify(panned));

  } finally {
    await phone.close();
  }
}

// Browser zoom: each step changes the density and the page's width in CSS pixels as Ctrl+plus
// and Ctrl+minus do, or the density alone, as a move to a screen of another density does. After
// each the form is drawn whole and as a page opened at that zoom draws it. Pictures are taken
// through the DevTools protocol, which keeps the zoom (Playwright's own would undo it).
async function zoomTour() {
  const window = { width: 1000, height: 700 };
  const metrics = (density, pageZoom) => ({ width: Math.round(window.width / pageZoom),
                                            height: Math.round(window.height / pageZoom),
                                            deviceScaleFactor: density, mobile: false });
  // Outside the first cell's and the count field's carets (with a pixel to spare either side, for
  // the rounding of fractional densities), and inside the form's outermost pixels, which a
  // fractional density blends with the page around the form.
  const firstCell = { x: grid.x + grid.cellWidth - 2, width: grid.cellWidth + 4 };
  const [right, bottom] = [896, 539];
  const withoutCarets = [
    { x: 1, y: 1, width: right - 1, height: grid.y - 1 },
    { x: 1, y: grid.y, width: firstCell.x - 1, height: grid.height },
    { x: firstCell.x + firstCell.width, y: grid.y, width: right - firstCell.x - firstCell.width, height: grid.height },
    { x: 1, y: grid.y + grid.height, width: right - 1, height: 318 - grid.y - grid.height },
    { x: 1, y: 344, width: right - 1, height: bottom - 344 },
  ];
  const open = async (zoom) => {
    const context = await browser.newContext({ viewport: window, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    if (zoom) await cdp.send('Emulation.setDeviceMetricsOverride', zoom);
    await page.addInitScript(watchFirstDraw);
    await page.goto(url);
    await waitForWindow(page);
    return { context, page, cdp };
  };
  async function picture({ page, cdp }, name) {
    let previous;
    for (let i = 0; i < 50; ++i) {
      const clip = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height, scale: 1 };
      });
      const { data } = await cdp.send('Page.captureScreenshot', { format: 'png', clip, captureBeyondViewport: true });
      const image = PNG.sync.read(Buffer.from(data, 'base64'));
      if (previous && differingPixels(previous, image, withoutCarets) === 0) {
        fs.writeFileSync(path.join(outDir, `${name}.png`), PNG.sync.write(image));
        return image;
      }
      previous = image;
      await page.waitForTimeout(100);
    }
    throw new Error(`the page kept changing for 5 s (${name})`);
  }
  const steps = [
    ['200 % right after the page has drawn', 2, 2],
    ['zoomed out to 90 %', 0.9, 0.9],
    ['zoomed in to 150 %', 1.5, 1.5],
    ['back to 100 %', 1, 1],
    ['twice the density alone', 2, 1],
    // The density of a zoom of 110 % as Chromium gives it, a canvas of a fractional size, then
    // a change from it.
    ['the density alone to 1.100000023841858', 1.100000023841858, 1],
    ['the density alone from 1.100000023841858 to twice', 2, 1],
  ];
  const zoomed = await open();
  try {
    for (const [index, [how, density, pageZoom]] of steps.entries()) {
      await zoomed.cdp.send('Emulation.setDeviceMetricsOverride', metrics(density, pageZoom));
      // Headless Chromium makes a frame, and with it tells the page of a new density, only when
      // a picture is asked for.
      await zoomed.cdp.send('Page.captureScreenshot', { format: 'png' });
      const whole = await drawnWhole(zoomed.page, how);
      check(`zoom, ${how}: the form is drawn whole at the new density`, whole.ok, whole.detail);
      const shown = await picture(zoomed, `zoom-${index}`);
      const fresh = await open(metrics(density, pageZoom));
      try {
        const expected = await picture(fresh, `zoom-${index}-opened`);
        const differing = differingPixels(shown, expected, withoutCarets);
        check(`zoom, ${how}: the form as a page opened at that zoom draws it`, differing === 0,
              `${differing} pixels differ at ${shown.width}x${shown.height}`);
      } finally {
        await fresh.context.close();
      }
    }
  } finally {
    await zoomed.context.close();
  }
}

const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  const page = await context.newPage();
  page.on('console', (message) => console.log(`console: ${message.text()}`));
  page.on('pageerror', (error) => console.log(`page error: ${error.stack}`));
  await page.addInitScript(watchFirstDraw);
  await page.goto(url);
  const drawnAfter = await waitForWindow(page);
  console.log(`window drawn ${drawnAfter.toFixed(0)} ms after navigation`);
  // The program's screen: Qt draws each window on a canvas of its own in a shadow root below it.
  const canvas = page.locator('#screen');
  // Settles once two pictures in a row agree outside the caret, within 5 s. The picture is of
  // the pixels the form is drawn on: centred, it may start half a pixel in, where the browser
  // draws it from the next whole pixel (an element's own screenshot would start a pixel early).
  async function settledPicture(element, name) {
    const shoot = async () => {
      const b = await element.boundingBox();
      return page.screenshot({ clip: { x: Math.round(b.x), y: Math.round(b.y), width: b.width, height: b.height } });
    };
    let previous = PNG.sync.read(await shoot());
    for (let i = 0; i < 50; ++i) {
      await page.waitForTimeout(100);
      const shot = await shoot();
      const image = PNG.sync.read(shot);
      if (differingPixels(previous, image, withoutCaret) === 0) {
        fs.writeFileSync(path.join(outDir, `${name}.png`), shot);
        return image;
      }
      previous = image;
    }
    throw new Error(`the page kept changing for 5 s (${name})`);
  }
  const settled = (name) => settledPicture(canvas, name);
  const matchesReference = matches;


  check('page title is the caption', (await page.title()) === caption, await page.title());
  check('caption shown above the form', (await page.locator('#caption').textContent()) === caption);
  const box = await canvas.boundingBox();
  check('form at its designed size', box.width === 897 && box.height === 540, `${box.width}x${box.height}`);
  check('form centred', Math.abs(box.x + box.width / 2 - 500) <= 1, `left ${box.x}`);
  const start = await settled('01-loaded');
  const loading = await page.evaluate(() => {
    const bar = document.getElementById('progress');
    return { value: bar.value, max: bar.max, statusHidden: document.getElementById('status').hidden,
             text: document.body.innerText };
  });
  check('the progress bar counted the whole program', loading.max > 1000000 && loading.value === loading.max,
        `${loading.value} of ${loading.max} bytes`);
  check('nothing of the loading is left once the form is drawn', loading.statusHidden);
  check('no "needs JavaScript" text while scripts run', !loading.text.includes('JavaScript'));

  // What a screen reader must find after a step: the form's controls by the names the desktop
  // gives them, the result line as a live region with its text, the focus where the keyboard
  // is, and the error box when it is open.
  const prompt = 'Введите колличество последних чисел';
  const axSession = await openTree(page);
  let axStep = 0;
  function treeProblem(tree, expected) {
    const find = (role, name) => tree.find((n) => n.role === role && (name === undefined || n.name === name));
    const dialog = find('alertdialog');
    if (expected.box) {
      const dialogs = tree.filter((n) => n.role === 'alertdialog').length;
      if (dialogs !== 1) return `${dialogs} alertdialogs`;
      if (dialog.name !== 'Tailsum') return `the alertdialog is named ${JSON.stringify(dialog.name)}`;
      if (!dialog.modal) return 'the alertdialog is not modal';
      if (dialog.description !== expected.box) return `the alertdialog's description is ${JSON.stringify(dialog.description)}`;
      if (!textOf(dialog).includes(expected.box)) return `the alertdialog holds ${JSON.stringify(textOf(dialog))}`;
      const ok = find('button', 'OK');
      if (!ok || inside(ok, 'alertdialog') !== dialog) return 'no OK button in the alertdialog';
      if (find('button', 'Вычислить')) return 'the form behind the box is still reachable';
    } else {
      if (dialog) return `an alertdialog ${JSON.stringify(dialog.name)} is still there`;
      for (const name of ['Вычислить', 'Еще раз']) if (!find('button', name)) return `no button ${JSON.stringify(name)}`;
      if (!find('textbox', prompt)) return 'no text field named by the prompt';
      const grid = find('grid', 'Массив');
      if (!grid) return 'no grid named "Массив"';
      const rows = grid.children.filter((n) => n.role === 'row');
      const cells = rows.flatMap((r) => r.children.filter((n) => n.role === 'gridcell'));
      if (rows.length !== 1 || cells.length !== 12) return `the grid has ${rows.length} rows, ${cells.length} cells`;
      const live = tree.filter((n) => n.live === 'polite' && textOf(n) === expected.live);
      if (live.length !== 1) return `no live region reading ${JSON.stringify(expected.live)}`;
    }
    const focus = focusedNode(tree);
    const want = expected.focus;
    if (!focus) return 'nothing focused';
    const where = inside(focus, want.inside);
    if (focus.role !== want.role || (want.name !== undefined && focus.name !== want.name) ||
        (want.value !== undefined && (focus.value ?? '') !== want.value) || (want.inside && !where) ||
        (want.inside === 'grid' && (where.name !== 'Массив' || !inside(focus, 'gridcell')))) {
      return `focused: ${focus.role} ${JSON.stringify(focus.name)} = ${JSON.stringify(focus.value)}`;
    }
    return '';
  }
  async function expectTree(what, expected) {
    const { tree, wrong } = await waitForTree(axSession, (t) => treeProblem(t, expected));
    const name = `ax-${String(++axStep).padStart(2, '0')}.txt`;
    fs.writeFileSync(path.join(outDir, name), `${what}\n${describeTree(tree)}\n`);
    check(`screen reader: ${what}`, !wrong, wrong || name);
  }
  const cellFocus = (column, value) =>
    ({ role: 'textbox', name: `Столбец ${column}${value ? '' : ', пусто'}`, value, inside: 'grid' });
  const inGrid = { role: 'textbox', inside: 'grid' };
  const computeFocus = { role: 'button', name: 'Вычислить' };
  const againFocus = { role: 'button', name: 'Еще раз' };
  const countFocus = (value) => ({ role: 'textbox', name: prompt, value });
  await expectTree('loaded: the first cell focused, the result line blank',
                   { focus: cellFocus(1, ''), live: '' });

  // Cells by keyboard: Enter moves right, Tab from the last cell wraps to the first.
  for (const [i, cell] of cells.entries()) {
    await page.keyboard.type(cell);
    // The editor keeps the name it was opened with; its text is its value.
    await expectTree(`"${cell}" typed into column ${i + 1}`,
                     { focus: { ...cellFocus(i + 1, ''), value: cell }, live: '' });
    await page.keyboard.press('Enter');
  }
  await page.keyboard.press('Tab');
  await expectTree('Tab wraps to the first cell', { focus: cellFocus(1, '7'), live: '' });
  await page.keyboard.type('1');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('7');
  await expectTree('the first cell retyped', { focus: cellFocus(1, '7'), live: '' });
  // Ctrl+Down, the page's Ctrl+Tab (which browsers keep for their tabs), leaves the grid for
  // the compute button; Ctrl+Up, the page's Ctrl+Shift+Tab, leaves it backwards for "Еще раз";
  // Ctrl+Tab itself, where a browser lets it through, leaves it too. Any key that failed to
  // leave would put the count into a cell.
  // The browser's focus follows each of these keys.
  const leavingKeys = [['Control+ArrowDown', computeFocus], ['Shift+Tab', inGrid],
                       ['Control+ArrowUp', againFocus], ['Shift+Tab', countFocus(undefined)]];
  for (const [key, focus] of leavingKeys) {
    await page.keyboard.press(key);
    await expectTree(`${key} focuses ${focus.role} ${focus.name ?? 'in the grid'}`, { focus, live: '' });
  }
  await page.keyboard.type('3');
  await expectTree('the count typed', { focus: countFocus('3'), live: '' });
  for (const [key, focus] of [['Shift+Tab', computeFocus], ['Shift+Tab', inGrid],
                              ['Control+Tab', computeFocus], ['Tab', countFocus(undefined)]]) {
    await page.keyboard.press(key);
    await expectTree(`${key} focuses ${focus.role} ${focus.name ?? 'in the grid'}`, { focus, live: '' });
  }
  await page.keyboard.type('3');
  await page.mouse.click(box.x + computeButton.x, box.y + computeButton.y);
  const computed = await settled('02-computed');
  const resultText = '0 7 17 9 4 6 1 8 3 5 10 2';
  await expectTree('computed: the live region reads the result line',
                   { focus: computeFocus, live: resultText });
  await page.screenshot({ path: path.join(outDir, 'page.png') });
  // 0 (the fixed cell), then the cells; the minimum, -2, becomes 5 + 10 + 2.
  matchesReference('result line " 0 7 17 9 4 6 1 8 3 5 10 2 "', computed, resultLine, 'result_line.png');
  check('result line drawn', differingPixels(start, computed, [resultLine]) > 0);

  // A bad count: the box, modal, closed by Enter; nothing else changes.
  await page.mouse.click(box.x + countField.x, box.y + countField.y, { clickCount: 3 });
  await page.keyboard.type('abc');
  await page.mouse.click(box.x + computeButton.x, box.y + computeButton.y);
  const boxShown = await settled('03-error-box');
  const boxFor = (count) => ({ box: `'${count}' is not a valid integer value.`,
                               focus: { role: 'button', name: 'OK', inside: 'alertdialog' } });
  const inBox = boxFor('abc');
  await expectTree('the error box: an alert dialog with its message, the focus on OK', inBox);
  matchesReference('error box titled "Tailsum" with its text', boxShown,
                   { x: 0, y: 0, width: 897, height: 540 }, 'error_box.png');
  await page.mouse.click(box.x + againButton.x, box.y + againButton.y);
  const stillShown = await settled('04-box-is-modal');
  await expectTree('a click on the form behind leaves the box as it was', inBox);
  check('the box is modal: the form took no click', differingPixels(boxShown, stillShown, withoutCaret) === 0);
  await page.keyboard.press('Enter');
  const closedByEnter = await settled('05-box-closed-by-enter');
  await expectTree('Enter closed the box', { focus: computeFocus, live: resultText });
  check('Enter closes the box, the form is as it was',
        differingPixels(computed, closedByEnter, withoutCaret.slice(0, 1)) === 0);

  // Again, closed by a click on OK this time.
  await page.mouse.click(box.x + computeButton.x, box.y + computeButton.y);
  await settled('06-error-box-again');
  await expectTree('the error box again', inBox);
  await page.mouse.click(box.x + ok.x, box.y + ok.y);
  const closedByClick = await settled('07-box-closed-by-click');
  await expectTree('a click on OK closed the box', { focus: computeFocus, live: resultText });
  check('a click on OK closes the box', differingPixels(computed, closedByClick, withoutCaret.slice(0, 1)) === 0);

  // The keyboard after the box, however it closed, at once and without a click: the compute
  // button has it again; Tab, End, Backspace and digits edit the count; Shift+Tab goes back into
  // the grid, where digits land in the current cell (the first, whose 7 is typed anew).
  const keyboardOwner = () => page.evaluate(() => window.tailsumKeyboardOwner());
  const boxClosings = [
    ['Enter', async () => page.keyboard.press('Enter')],
    ['Escape', async () => page.keyboard.press('Escape')],
    ['a click on OK', async () => page.mouse.click(box.x + ok.x, box.y + ok.y)],
    ['Enter after a click on the blocked form', async () => {
      await page.mouse.click(box.x + againButton.x, box.y + againButton.y);
      await page.keyboard.press('Enter');
    }],
  ];
  // What the count holds after each of them, and later on.
  const countAfterBox = 'ab3';
  for (const [index, [how, close]] of boxClosings.entries()) {
    await page.mouse.click(box.x + countField.x, box.y + countField.y, { clickCount: 3 });
    await page.keyboard.type('abc');
    await page.mouse.click(box.x + computeButton.x, box.y + computeButton.y);
    await settled(`07-box-${index}`);
    await close();
    const closed = await keyboardOwner();
    check(`after the box closed by ${how} the compute button has the keyboard`,
          closed.window === caption && closed.widget === 'QPushButton' && closed.text === 'Вычислить',
          JSON.stringify(closed));
    for (const key of ['Tab', 'End', 'Backspace']) await page.keyboard.press(key);
    await page.keyboard.type('3');
    const count = await keyboardOwner();
    check(`after the box closed by ${how} Tab, End, Backspace and digits edit the count`,
          !count.inGrid && count.text === countAfterBox, JSON.stringify(count));
    for (const key of ['Shift+Tab', 'Shift+Tab', 'End', 'Backspace']) await page.keyboard.press(key);
    await page.keyboard.type('7');
    const cell = await keyboardOwner();
    check(`after the box closed by ${how} Shift+Tab and digits reach a cell`,
          cell.inGrid && cell.widget === 'QLineEdit' && cell.text === '7', JSON.stringify(cell));
  }

  // "Еще раз" blanks the result line.
  await page.mouse.click(box.x + againButton.x, box.y + againButton.y);
  const blanked = await settled('08-again');
  await expectTree('"Еще раз" blanks the live region', { focus: againFocus, live: 'пусто' });

  // A screen reader's own doings on the elements: a focus moves the program's focus, which the
  // keys then reach; a click presses the button.
  const onElement = (selector, text, action) => page.evaluate(([selector, text, action]) => {
    // The copy is in the shadow root Qt draws the windows in.
    const roots = [document, ...[...document.querySelectorAll('*')].map((e) => e.shadowRoot).filter(Boolean)];
    const element = roots.flatMap((r) => [...r.querySelectorAll(`#screen-reader ${selector}`)])
      .find((e) => text === undefined || e.textContent === text);
    if (!element) return false;
    element[action]();
    return true;
  }, [selector, text, action]);
  check('the count field is there to focus', await onElement(`input[aria-label="${prompt}"]`, undefined, 'focus'));
  await page.keyboard.type('x');
  await expectTree('a screen reader focused the count field; a key typed there', { focus: countFocus(`${countAfterBox}x`), live: 'пусто' });
  check('"Вычислить" is there to click', await onElement('button', 'Вычислить', 'click'));
  await settled('08a-error-box-by-screen-reader');
  await expectTree('a screen reader pressed "Вычислить": the box', boxFor(`${countAfterBox}x`));
  check('OK is there to click', await onElement('[role=alertdialog] button', 'OK', 'click'));
  await expectTree('a screen reader pressed OK: the box closed, the focus back on the field',
                   { focus: countFocus(`${countAfterBox}x`), live: 'пусто' });
  check('"Еще раз" blanks the result line', differingPixels(start, blanked, [resultLine]) === 0);

  // The system clipboard: a block of cells copied out, a tab-separated line pasted in. A drag
  // that selects starts away from the current cell, whose editor would take it.
  const cellCentre = (col) => ({ x: box.x + formCell(col).x, y: box.y + formCell(col).y });
  async function copyCells(from, to) {
    await page.mouse.move(cellCentre(from).x, cellCentre(from).y);
    await page.mouse.down();
    await page.mouse.move(cellCentre(to).x, cellCentre(to).y, { steps: 5 });
    await page.mouse.up();
    await page.evaluate(() => navigator.clipboard.writeText('(not copied)'));
    await page.keyboard.press('Control+c');
    for (let i = 0; i < 50; ++i) {
      const text = await page.evaluate(() => navigator.clipboard.readText());
      if (text !== '(not copied)') return text;
      await page.waitForTimeout(100);
    }
    return '(nothing on the clipboard within 5 s)';
  }
  const copied = await copyCells(3, 1);
  check('Ctrl+C copies cells to the clipboard', copied === '7\t-2\t9', JSON.stringify(copied));
  await page.evaluate(() => navigator.clipboard.writeText('11\t12\t13'));
  await page.mouse.click(cellCentre(5).x, cellCentre(5).y);
  await page.keyboard.press('Control+v');
  const pasted = await copyCells(7, 4);
  check('Ctrl+V pastes the clipboard into the cells', pasted === '4\t11\t12\t13', JSON.stringify(pasted));
  await settled('09-clipboard');

  // Qt's own texts in Russian: a cell's editing menu, closed again by Escape.
  await page.mouse.click(cellCentre(9).x, cellCentre(9).y, { button: 'right' });
  const menu = await settled('10-edit-menu');
  matchesReference('the editing menu in Russian', menu, { x: 650, y: 118, width: 240, height: 180 },
                   'edit_menu.png');
  // The menu's items, the first one focused once the keys reach it, then the cell again.
  await page.keyboard.press('ArrowDown');
  {
    const { tree, wrong } = await waitForTree(axSession, (t) => {
      const focus = focusedNode(t);
      if (focus?.role !== 'menuitem' || !inside(focus, 'menu') || !focus.name) {
        return `focused: ${focus?.role} ${JSON.stringify(focus?.name)}`;
      }
      const items = t.filter((n) => n.role === 'menuitem' && inside(n, 'menu'));
      return items.length >= 3 && items.every((n) => n.name) ? '' : `${items.length} named menu items`;
    });
    fs.writeFileSync(path.join(outDir, `ax-${String(++axStep).padStart(2, '0')}.txt`),
                     `the editing menu\n${describeTree(tree)}\n`);
    check('screen reader: the editing menu, an item focused', !wrong, wrong);
  }
  await page.keyboard.press('Escape');
  await expectTree('Escape closed the menu: the cell again', { focus: cellFocus(9, '5'), live: 'пусто' });

  // The menu's items, below and right of where it opened, each a row of the menu.
  const menuItem = (col, below) => ({ x: cellCentre(col).x + 60, y: cellCentre(col).y + below });
  const press = (...keys) => async () => { for (const key of keys) await page.keyboard.press(key); };
  // The keyboard after the menu, however it closed: a number typed into the cell lands there.
  const menuClosings = [
    ['Escape', press('Escape')],
    ['a click on Копировать', () => page.mouse.click(menuItem(9, menuRows.copy).x, menuItem(9, menuRows.copy).y)],
    ['a click on Вырезать', () => page.mouse.click(menuItem(9, menuRows.cut).x, menuItem(9, menuRows.cut).y)],
  ];
  for (const [index, [how, close]] of menuClosings.entries()) {
    await page.mouse.click(cellCentre(9).x, cellCentre(9).y, { button: 'right' });
    await settled(`12-menu-${index}`);
    await close();
    await page.keyboard.type(`${70 + index}`);
    await page.keyboard.press('Enter');
    const typed = await copyCells(10, 9);
    check(`the keyboard works after the menu closed by ${how}`, typed === `${70 + index}\t10`, JSON.stringify(typed));
  }

  // The menu's Вставить pastes what the system clipboard holds, not the grid's own last copy
  // (the two cells copied just above), and the cell keeps it.
  const menuPastes = [
    ['a number', '58'],
    ['a negative number', '-4'],
  ];
  for (const [index, [what, text]] of menuPastes.entries()) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.mouse.click(cellCentre(9).x, cellCentre(9).y, { button: 'right' });
    await settled(`13-menu-paste-${index}`);
    await page.mouse.click(menuItem(9, menuRows.paste).x, menuItem(9, menuRows.paste).y);
    let pasted;
    for (let i = 0; i < 50 && (pasted = await keyboardOwner()).text !== text; ++i) {
      await page.waitForTimeout(100);
    }
    check(`the menu's Вставить pastes ${what} from the system clipboard into the cell`,
          pasted.inGrid && pasted.text === text, `${JSON.stringify(pasted)} within 5 s`);
    await page.keyboard.press('Enter');
    const kept = await copyCells(10, 9);
    check(`the cell keeps ${what} pasted by the menu`, kept === `${text}\t10`, JSON.stringify(kept));
  }

  // A browser smaller than the form: the page scrolls, nothing of the form is cut off.
  await page.setViewportSize({ width: 600, height: 400 });
  const fit = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const s = document.scrollingElement;
    return { left: r.left, top: r.top, width: r.width, height: r.height,
             scrollWidth: s.scrollWidth, scrollHeight: s.scrollHeight };
  });
  check('a smaller page scrolls to the whole form',
        fit.left >= 0 && fit.top >= 0 && fit.width === 897 && fit.height === 540 &&
        fit.scrollWidth >= fit.left + 897 && fit.scrollHeight >= fit.top + 540, JSON.stringify(fit));
  await page.screenshot({ path: path.join(outDir, 'small-page.png') });

  // Without scripts, the page says it needs them.
  const noScripts = await browser.newContext({ javaScriptEnabled: false });
  try {
    const bare = await noScripts.newPage();
    await bare.goto(url);
    const text = await bare.evaluate(() => document.body.innerText).catch(() => null);
    const shown = text ?? await bare.locator('#status').innerText();
    check('without scripts the page says it needs JavaScript', shown.includes('нужен JavaScript'), JSON.stringify(shown));
  } finally {
    await noScripts.close();
  }

  await zoomTour();
  await phoneTour();
} finally {
  await browser.close();
}
finish(outDir);
