// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the web page in headless Chromium with real key and mouse events, and checks what it
// draws against reference pictures (tests/web/expected) and against itself, and what a screen
// reader gets of it after each step: Chromium's accessibility tree (kept as ax-*.txt).
// Usage: node page_test.mjs URL OUT-DIR      (UPDATE_REFERENCE=1 writes the reference pictures)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { describeTree, focusedNode, inside, openTree, textOf, waitForTree } from './ax_tree.mjs';
import { launch, waitForWindow, watchFirstDraw } from './browser.mjs';

const [url, outDir] = process.argv.slice(2);
const expectedDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'expected');
const updateReference = process.env.UPDATE_REFERENCE === '1';
const caption = 'На место минимального массива записать сумму последних N элементов.';
fs.mkdirSync(outDir, { recursive: true });

// The form's parts, in the form's own pixels (the page shows it at one CSS pixel each).
const resultLine = { x: 0, y: 186, width: 897, height: 44 };
const computeButton = { x: 320 + 88, y: 376 + 16 };
const againButton = { x: 640 + 88, y: 432 + 16 };
const countField = { x: 248 + 160, y: 320 + 10 };
const grid = { x: 40, y: 112, height: 25, cellWidth: 65 };
// Everything but the count field, whose caret blinks.
const withoutCaret = [{ x: 0, y: 0, width: 897, height: 318 }, { x: 0, y: 344, width: 897, height: 196 }];

const failures = [];
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures.push(what);
}

// Pixels of the regions that differ by more than a rounding step in any channel.
function differingPixels(a, b, regions) {
  let count = 0;
  for (const r of regions) {
    for (let y = r.y; y < r.y + r.height; ++y) {
      for (let x = r.x; x < r.x + r.width; ++x) {
        const i = (y * a.width + x) * 4;
        if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[i + c]) > 8)) ++count;
      }
    }
  }
  return count;
}

function crop(image, r) {
  const out = new PNG({ width: r.width, height: r.height });
  PNG.bitblt(image, out, r.x, r.y, r.width, r.height, 0, 0);
  return out;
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
  const canvas = page.locator('#qtcanvas');
  // Settles once two pictures in a row agree outside the caret, each at most 5 s apart.
  async function settled(name) {
    let previous = PNG.sync.read(await canvas.screenshot());
    for (let i = 0; i < 50; ++i) {
      await page.waitForTimeout(100);
      const shot = await canvas.screenshot();
      const image = PNG.sync.read(shot);
      if (differingPixels(previous, image, withoutCaret) === 0) {
        fs.writeFileSync(path.join(outDir, `${name}.png`), shot);
        return image;
      }
      previous = image;
    }
    throw new Error(`the page kept changing for 5 s (${name})`);
  }
  function matchesReference(what, image, region, file) {
    const reference = path.join(expectedDir, file);
    const part = crop(image, region);
    if (updateReference) {
      fs.writeFileSync(reference, PNG.sync.write(part));
    }
    const expected = PNG.sync.read(fs.readFileSync(reference));
    const full = { x: 0, y: 0, width: region.width, height: region.height };
    const differing = differingPixels(part, expected, [full]);
    check(what, differing === 0, `${differing} pixels differ from ${file}`);
  }

  check('page title is the caption', (await page.title()) === caption, await page.title());
  check('caption shown above the form', (await page.locator('#caption').textContent()) === caption);
  const box = await canvas.boundingBox();
  check('form at its designed size', box.width === 897 && box.height === 540, `${box.width}x${box.height}`);
  check('form centred', Math.abs(box.x + box.width / 2 - 500) <= 1, `left ${box.x}`);
  const start = await settled('01-loaded');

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
  const cells = ['7', '-2', '9', '4', '6', '1', '8', '3', '5', '10', '2'];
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
  const ok = JSON.parse(fs.readFileSync(path.join(expectedDir, 'error_box_ok.json'), 'utf8'));
  await page.mouse.click(box.x + ok.x, box.y + ok.y);
  const closedByClick = await settled('07-box-closed-by-click');
  await expectTree('a click on OK closed the box', { focus: computeFocus, live: resultText });
  check('a click on OK closes the box', differingPixels(computed, closedByClick, withoutCaret.slice(0, 1)) === 0);

  // "Еще раз" blanks the result line.
  await page.mouse.click(box.x + againButton.x, box.y + againButton.y);
  const blanked = await settled('08-again');
  await expectTree('"Еще раз" blanks the live region', { focus: againFocus, live: 'пусто' });

  // A screen reader's own doings on the elements: a focus moves the program's focus, which the
  // keys then reach; a click presses the button.
  const onElement = (selector, text, action) => page.evaluate(([selector, text, action]) => {
    // The copy may be in a shadow root the windows are drawn in.
    const roots = [document, ...[...document.querySelectorAll('*')].map((e) => e.shadowRoot).filter(Boolean)];
    const element = roots.flatMap((r) => [...r.querySelectorAll(`#screen-reader ${selector}`)])
      .find((e) => text === undefined || e.textContent === text);
    if (!element) return false;
    element[action]();
    return true;
  }, [selector, text, action]);
  check('the count field is there to focus', await onElement(`input[aria-label="${prompt}"]`, undefined, 'focus'));
  await page.keyboard.type('x');
  await expectTree('a screen reader focused the count field; a key typed there', { focus: countFocus('abcx'), live: 'пусто' });
  check('"Вычислить" is there to click', await onElement('button', 'Вычислить', 'click'));
  await settled('08a-error-box-by-screen-reader');
  await expectTree('a screen reader pressed "Вычислить": the box', boxFor('abcx'));
  check('OK is there to click', await onElement('[role=alertdialog] button', 'OK', 'click'));
  await expectTree('a screen reader pressed OK: the box closed, the focus back on the field',
                   { focus: countFocus('abcx'), live: 'пусто' });
  check('"Еще раз" blanks the result line', differingPixels(start, blanked, [resultLine]) === 0);

  // The system clipboard: a block of cells copied out, a tab-separated line pasted in. A drag
  // that selects starts away from the current cell, whose editor would take it.
  const cellCentre = (col) => ({ x: box.x + grid.x + col * grid.cellWidth + grid.cellWidth / 2,
                                 y: box.y + grid.y + grid.height / 2 });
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
  const menuItem = { role: 'menuitem', inside: 'menu' };
  {
    const { tree, wrong } = await waitForTree(axSession, (t) => {
      const focus = focusedNode(t);
      if (focus?.role !== menuItem.role || !inside(focus, 'menu') || !focus.name) {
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

  // A browser smaller than the form: the page scrolls, nothing of the form is cut off.
  await page.setViewportSize({ width: 600, height: 400 });
  const fit = await page.evaluate(() => {
    const r = document.getElementById('qtcanvas').getBoundingClientRect();
    const s = document.scrollingElement;
    return { left: r.left, top: r.top, width: r.width, height: r.height,
             scrollWidth: s.scrollWidth, scrollHeight: s.scrollHeight };
  });
  check('a smaller page scrolls to the whole form',
        fit.left >= 0 && fit.top >= 0 && fit.width === 897 && fit.height === 540 &&
        fit.scrollWidth >= fit.left + 897 && fit.scrollHeight >= fit.top + 540, JSON.stringify(fit));
  await page.screenshot({ path: path.join(outDir, 'small-page.png') });
} finally {
  await browser.close();
}
console.log(failures.length ? `${failures.length} checks failed; screenshots in ${outDir}` : `all checks passed; screenshots in ${outDir}`);
process.exit(failures.length ? 1 : 0);
