// SPDX-License-Identifier: GPL-3.0-or-later
// The page's tour, as a user takes it, written once for every engine: typing, the grid's keys,
// compute, the error box and the keys after it, plain text in the box, block paste, undo and
// redo, block copy. The engine comes as a driver:
//   engine                     its name, for the messages
//   open(url)                  navigates to the page
//   run(fn, ...args)           runs fn(helpers, ...args) in the page (helpers: form.mjs's
//                              pageHelpers) and returns its JSON value
//   clickAt({x, y})            a mouse click at a point of the viewport, in CSS pixels
//   drag(from, to)             the left button pressed at one point, moved and released at another
//   type(text)                 real key presses, one a character
//   press(chord)               one key with modifiers: 'Enter', 'Shift+Tab', 'Control+Shift+z'
//   screenshot(file, selector) the viewport, or an element's part of it, as PNG
//   clipboard                  { read(), write(text), how } on the system clipboard, or null
//                              where the engine does not let a test reach it
import path from 'node:path';
import {
  againButton, caption, cell, check, computeButton, countField, countLabel, expectState, formSize, geometry,
  okButton, sleep, until,
} from './form.mjs';

const message = (text) => `'${text}' is not a valid integer value.`;

export async function tour(d, url, outDir) {
  const shot = (name, selector) => d.screenshot(path.join(outDir, `${d.engine}-${name}.png`), selector);
  const clickOn = async (spec) => {
    const at = await d.run((h, s) => h.target(s), spec);
    if (!at) throw new Error(`nothing to click: no ${JSON.stringify(spec)} on the page`);
    await d.clickAt(at);
  };
  const state = () => d.run((h) => h.state());
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  // After a failed step, the focus put where the step should have left it, so that one fault
  // fails one check rather than all that follow.
  const recover = (spec) => d.run((h, s) => h.find(s)?.focus(), spec);
  const focusIs = (spec) => (s) => s.focus?.role === spec.role && s.focus?.name === spec.name;
  const inColumn = (k) => (s) => s.column === k;
  // What the cells should hold, kept beside the page as the tour types.
  const cells = Array(11).fill('');

  // Load: the form is made within a bounded time.
  const loadStart = Date.now();
  await d.open(url);
  const ready = await until(d, () => document.documentElement.dataset.ready === 'true', Boolean, { timeout: 60000 });
  if (!check('the page loads and makes the form (data-ready="true")', ready.ok,
             ready.ok ? `${Date.now() - loadStart} ms` : 'not ready within 60 s')) {
    await shot('not-ready');
    return;
  }
  const start = await d.run((h) => ({
    title: document.title,
    h1: [...document.querySelectorAll('h1')].map((e) => ({ text: e.textContent.trim(), shown: e.getClientRects().length > 0 })),
    readyAt: globalThis.tailsumReady,
    canvases: document.querySelectorAll('canvas').length,
  }));
  check('document.title is the caption', start.title === caption, JSON.stringify(start.title));
  check('one visible h1, the caption', start.h1.length === 1 && start.h1[0].text === caption && start.h1[0].shown,
        JSON.stringify(start.h1));
  check('tailsumReady is a time since navigation', typeof start.readyAt === 'number' && start.readyAt > 0,
        String(start.readyAt));
  check('no canvas: the elements are the form', start.canvases === 0, `${start.canvases} canvases`);

  // The form's size and its controls' places.
  const form = await d.run((h) => {
    const f = h.form();
    return f && { width: f.clientWidth, height: f.clientHeight, box: f.getBoundingClientRect().toJSON() };
  });
  check('main .form has a client area of 897×540', form && form.width === formSize.width && form.height === formSize.height,
        JSON.stringify(form));
  for (const [what, spec, want] of geometry) {
    const got = await d.run((h, s) => h.inForm(s), spec);
    const near = (a, b) => Math.abs(a - b) <= 0.5;
    const ok = got && Object.entries(want).every(([key, value]) => near(got[key], value));
    check(`${what} at ${Object.values(want).join(',')} in the form`, ok, JSON.stringify(got));
  }
  const grid = await d.run((h) => {
    const g = h.grid();
    if (!g) return null;
    const tds = [...g.querySelectorAll('td')];
    const inputs = tds.slice(1).map((td) => td.querySelector('input'));
    return {
      tag: g.tagName, colcount: g.getAttribute('aria-colcount'), rows: g.querySelectorAll('tr').length,
      first: tds[0] && { hidden: tds[0].getAttribute('aria-hidden'), text: tds[0].textContent,
                         focusable: tds[0].querySelector('input, [tabindex]') !== null },
      cells: tds.slice(1).map((td, i) => ({ role: td.getAttribute('role'), col: td.getAttribute('aria-colindex'),
                                            name: inputs[i] && h.name(inputs[i]), type: inputs[i]?.type,
                                            tabindex: inputs[i]?.tabIndex })),
    };
  });
  check('the grid: a one-row table, aria-colcount 11',
        grid?.tag === 'TABLE' && grid.colcount === '11' && grid.rows === 1, JSON.stringify(grid && { ...grid, cells: undefined }));
  check('the fixed first cell: empty, hidden from a screen reader, not focusable',
        grid?.first?.hidden === 'true' && grid.first.text === '' && !grid.first.focusable, JSON.stringify(grid?.first));
  check('11 gridcells, aria-colindex 1..11, each an input named "Столбец k"',
        grid?.cells.length === 11 && grid.cells.every((c, i) => c.role === 'gridcell' && c.col === `${i + 1}` &&
                                                         c.name === `Столбец ${i + 1}` && c.type === 'text'),
        JSON.stringify(grid?.cells));
  check('only the current cell is a tab stop', grid?.cells.filter((c) => c.tabindex === 0).length === 1 &&
        grid.cells[0].tabindex === 0, JSON.stringify(grid?.cells.map((c) => c.tabindex)));
  const label = await d.run((h) => {
    const l = document.querySelector('main .form label');
    const s = l && getComputedStyle(l);
    return l && { text: l.textContent, for: l.htmlFor, field: h.count() && l.control === h.count(),
                  weight: s.fontWeight, size: s.fontSize, color: s.color };
  });
  check('the count field is labelled by "Введите колличество последних чисел", bold 16 px yellow',
        label?.text === countLabel && label.field && Number(label.weight) >= 700 && label.size === '16px' &&
        label.color === 'rgb(255, 255, 0)', JSON.stringify(label));
  const status = await d.run((h) => {
    const r = h.result();
    const s = r && getComputedStyle(r);
    return r && { live: r.getAttribute('aria-live'), text: r.textContent, whiteSpace: s.whiteSpace,
                  style: s.fontStyle, size: s.fontSize, color: s.color };
  });
  check('the result line: a polite live region, empty, white-space: pre, italic 24 px yellow',
        status?.live === 'polite' && status.text === '' && status.whiteSpace === 'pre' && status.style === 'italic' &&
        status.size === '24px' && status.color === 'rgb(255, 255, 0)', JSON.stringify(status));

  const initial = await state();
  check('at the start the cells, the count and the result line are empty',
        same(initial.cells, cells) && initial.count === '' && initial.result === '', JSON.stringify(initial));
  check('the focus starts in column 1 of the grid', initial.column === 1, JSON.stringify(initial.focus));
  await shot('start', 'main .form');

  // Digits typed straight into the cells, Enter moving right; the last column keeps it.
  const typed = ['5', '8', '2', '7', '3', '9', '4', '6', '1', '10', '99'];
  for (const [i, text] of typed.entries()) {
    const k = i + 1;
    await d.type(text);
    cells[i] = text;
    await expectState(d, `"${text}" typed into column ${k} is the cell's value at once`,
                      (s) => s.column === k && s.cells[i] === text);
    await d.press('Enter');
    const next = Math.min(k + 1, 11);
    await expectState(d, k < 11 ? `Enter in column ${k} moves to column ${next}, its text selected`
                                : 'Enter in column 11 stays there',
                      (s) => s.column === next && same(s.cells, cells) &&
                        (k === 11 || same(s.focus.selection, [0, s.focus.value.length])));
  }

  // Tab and Shift+Tab go round the cells and never leave the grid.
  for (const [key, from, to] of [['Tab', 11, 1], ['Shift+Tab', 1, 11]]) {
    await d.press(key);
    if (!await expectState(d, `${key} from column ${from} wraps to column ${to}`, inColumn(to))) await recover(cell(to));
  }
  let at = 11;
  for (let i = 0; i < 11; ++i) {
    await d.press('Tab');
    at = at === 11 ? 1 : at + 1;
    if (!await expectState(d, `Tab round the grid: column ${at}, its whole text selected`,
                           (s) => s.column === at && same(s.focus.selection, [0, s.focus.value.length]))) {
      at = 11;
      await recover(cell(at));
      break;
    }
  }
  for (let i = 0; i < 11; ++i) {
    await d.press('Shift+Tab');
    at = at === 1 ? 11 : at - 1;
    if (!await expectState(d, `Shift+Tab round the grid: column ${at}`, inColumn(at))) {
      at = 11;
      await recover(cell(at));
      break;
    }
  }

  // ← and → at the edges of the grid and of a cell's text.
  const arrows = [
    ['Control+End', 11, 'Ctrl+End goes to column 11'],
    ['ArrowRight', 11, '→ in column 11 stays there'],
    ['ArrowLeft', 10, '← with the whole text selected moves to column 10'],
    ['End', 10, 'End puts the caret at the end'],
    ['ArrowRight', 11, '→ with the caret at the end moves to column 11'],
    ['Home', 11, 'Home puts the caret at the start'],
    ['ArrowLeft', 10, '← with the caret at the start moves to column 10'],
    ['Home', 10, 'Home in column 10'],
    ['ArrowRight', 10, '→ with the caret inside the text moves the caret only'],
    ['ArrowRight', 10, '→ again moves the caret to the end'],
    ['ArrowRight', 11, '→ at the end moves on to column 11'],
    ['Control+Home', 1, 'Ctrl+Home goes to column 1'],
    ['ArrowLeft', 1, '← in column 1 stays there (the fixed cell takes no focus)'],
    ['Control+End', 11, 'Ctrl+End again'],
  ];
  for (const [key, col, what] of arrows) {
    await d.press(key);
    if (!await expectState(d, what, (s) => s.column === col && same(s.cells, cells))) await recover(cell(col));
  }
  const caret = await state();
  check('after ←/→ the caret of "99" is whole-selected on arrival', same(caret.focus.selection, [0, 2]),
        JSON.stringify(caret.focus));

  // The fixed grey cell takes no focus of its own: a click on it leaves the grid's current cell
  // with the focus, and the keys typed next land there.
  const fixedCell = await d.run(() => {
    const td = document.querySelector('main .form [role=grid] td[aria-hidden="true"]');
    const r = td?.getBoundingClientRect();
    return r && { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  if (check('the fixed cell is there to click', fixedCell !== null)) {
    await d.clickAt(fixedCell);
    await sleep(150);
    const clicked = await expectState(d, 'a click on the fixed cell leaves the focus in the current cell (column 11)',
                                      inColumn(11));
    if (!clicked) await recover(cell(11));
    await expectState(d, 'the cells as they were after the click on the fixed cell', (s) => same(s.cells, cells));
  }

  // Leaving the grid: Ctrl+↓ forwards to Вычислить, then Tab through the form; Ctrl+↑
  // backwards to Еще раз; Shift+Tab from Вычислить back to the grid's current cell.
  const leaving = [
    ['Control+ArrowDown', computeButton, 'Ctrl+↓ leaves the grid for Вычислить'],
    ['Tab', countField, 'Tab goes on to the count field'],
    ['Tab', againButton, 'Tab goes on to Еще раз'],
    ['Shift+Tab', countField, 'Shift+Tab back to the count field'],
    ['Shift+Tab', computeButton, 'Shift+Tab back to Вычислить'],
    ['Shift+Tab', cell(11), 'Shift+Tab from Вычислить returns to the grid\'s current cell'],
    ['Control+ArrowUp', againButton, 'Ctrl+↑ leaves the grid backwards for Еще раз'],
    ['Shift+Tab', countField, 'Shift+Tab from Еще раз to the count field'],
  ];
  for (const [key, spec, what] of leaving) {
    await d.press(key);
    if (!await expectState(d, what, (s) => focusIs(spec)(s) && same(s.cells, cells) && s.count === '')) await recover(spec);
  }

  // Compute with a count and a cell typed and not confirmed: the count typed and left, column 11
  // retyped and the button clicked at once.
  await d.type('2');
  await expectState(d, 'the count typed', (s) => s.count === '2' && focusIs(countField)(s));
  for (const key of ['Shift+Tab', 'Shift+Tab', 'Control+End']) await d.press(key);
  await expectState(d, 'back in column 11', inColumn(11));
  await d.type('11');
  cells[10] = '11';
  await clickOn(computeButton);
  const resultText = ' 21 5 8 2 7 3 9 4 6 1 10 11 \r';
  await expectState(d, `Вычислить shows ${JSON.stringify(resultText)}`, (s) => s.result === resultText && !s.dialog);
  const computed = await state();
  check('compute leaves the cells and the count as they were', same(computed.cells, cells) && computed.count === '2',
        JSON.stringify(computed));
  const lines = await d.run((h) => {
    const r = h.result().getBoundingClientRect();
    return { height: r.height, lineHeight: parseFloat(getComputedStyle(h.result()).lineHeight) || null };
  });
  check('the result line\'s carriage return shows as a line break (two lines tall)',
        lines.lineHeight ? lines.height >= 1.9 * lines.lineHeight : lines.height >= 48, JSON.stringify(lines));
  await shot('computed', 'main .form');
  await clickOn(computeButton);
  await expectState(d, 'Вычислить again shows the same line', (s) => s.result === resultText);

  await clickOn(againButton);
  await expectState(d, 'Еще раз makes the result line a single blank', (s) => s.result === ' ' && same(s.cells, cells));

  // The count emptied: the error box, modal, OK focused; closed by Enter, Escape or a click on
  // OK; nothing else changed, the focus back on Вычислить and keys working at once.
  await clickOn(countField);
  await expectState(d, 'a click focuses the count field', focusIs(countField));
  await d.press('End');
  await d.press('Backspace');
  await expectState(d, 'the count emptied', (s) => s.count === '');
  await d.press('Shift+Tab');
  await expectState(d, 'Shift+Tab to Вычислить', focusIs(computeButton));
  const before = await state();
  const boxFor = (text) => (s) => s.dialog && s.dialog.modal && s.dialog.title === 'Tailsum' &&
    s.dialog.description === message(text) && focusIs(okButton)(s);
  const unchanged = (s) => !s.dialog && same(s.cells, before.cells) && s.count === before.count &&
    s.result === before.result;
  const closings = [
    ['Enter', () => d.press('Enter')],
    ['Escape', () => d.press('Escape')],
    ['a click on OK', () => clickOn(okButton)],
  ];
  for (const [index, [how, close]] of closings.entries()) {
    await d.press('Space');
    const shown = await expectState(d, `Space on Вычислить with an empty count: the modal box "Tailsum", ` +
                                    `"${message('')}", OK focused`, boxFor(''));
    if (index === 0) {
      const box = await state();
      check('the box\'s message shows exactly once, as plain text',
            box.dialog.text.split(message('')).length === 2, JSON.stringify(box.dialog));
      await shot('box');
      // The form behind takes no click: one on a control the box leaves in sight.
      const behind = await d.run((h, specs) => {
        const box = h.openDialog().getBoundingClientRect();
        for (const spec of specs) {
          const at = h.target(spec, false);
          if (at && (at.x < box.left || at.x > box.right || at.y < box.top || at.y > box.bottom)) return { ...at, spec };
        }
        return null;
      }, [againButton, cell(1), countField]);
      if (check('a control of the form is in sight beside the box', behind !== null)) {
        await d.clickAt(behind);
        await sleep(200);
        await expectState(d, `a click on ${behind.spec.name} behind the box does nothing`,
                          (s) => s.dialog?.modal && s.result === ' ' && s.count === '' && same(s.cells, cells));
      }
    }
    if (!shown) break;
    await close();
    await expectState(d, `${how} closes the box; cells, count and result as before; the focus back on Вычислить`,
                      (s) => unchanged(s) && focusIs(computeButton)(s));
    await d.press('Tab');
    await d.type('7');
    await expectState(d, `after the box closed by ${how}, Tab and a digit land in the count field`,
                      (s) => focusIs(countField)(s) && s.count === '7');
    await d.press('Backspace');
    await d.press('Shift+Tab');
    await expectState(d, 'the count empty again, the focus on Вычислить', (s) => s.count === '' && focusIs(computeButton)(s));
    // At once: Tab and a digit pressed straight after the closing, a few times over, as the
    // focus's return must not come after them.
    let lost = 0;
    for (let i = 0; i < 5; ++i) {
      await d.press('Space');
      if (!(await until(d, (h) => h.state(), boxFor(''))).ok) break;
      await close();
      await d.press('Tab');
      await d.type('7');
      const after = await until(d, (h) => h.state(), (s) => focusIs(countField)(s) && s.count === '7', { timeout: 1000 });
      if (!after.ok) ++lost;
      await recover(countField);
      await d.press('End');
      for (let j = 0; j < (after.value.count ?? '').length; ++j) await d.press('Backspace');
      await recover(computeButton);
    }
    check(`after the box closed by ${how}, Tab and a digit pressed at once land in the count field (5 times)`,
          lost === 0, `lost ${lost} of 5 times`);
    await expectState(d, 'the count empty, the focus on Вычислить', (s) => s.count === '' && focusIs(computeButton)(s) &&
                      unchanged(s));
  }
  // Opened by a mouse click this time.
  await clickOn(computeButton);
  await expectState(d, 'a click on Вычислить with an empty count opens the box', boxFor(''));
  await clickOn(okButton);
  await expectState(d, 'a click on OK closes it, nothing changed', unchanged);

  // A bad cell and a bad count: only the cell's error. User text in the box is plain text.
  const badCells = [['abc', 'zz', 'a bad cell in column 3 with a bad count: only the cell\'s error'],
                    ['<b>x</b>', '2', 'a cell holding <b>x</b>: its text shown literally']];
  for (const [text, count, what] of badCells) {
    await clickOn(countField);
    for (const key of ['End', 'Backspace', 'Backspace']) await d.press(key);
    await d.type(count);
    for (const key of ['Shift+Tab', 'Shift+Tab', 'Control+Home', 'ArrowRight', 'ArrowRight']) await d.press(key);
    await expectState(d, 'column 3 reached by keys', inColumn(3));
    await d.type(text);
    cells[2] = text;
    await expectState(d, `${JSON.stringify(text)} typed into column 3`, (s) => same(s.cells, cells) && s.count === count);
    await clickOn(computeButton);
    await expectState(d, what, boxFor(text));
    const box = await d.run(() => ({
      bold: document.querySelectorAll('dialog b, main b').length,
      inBox: document.querySelector('dialog[open]')?.textContent,
    }));
    check(`${JSON.stringify(text)}: no element made of the user's text, the box's text holds it as typed`,
          box.bold === 0 && box.inBox.includes(message(text)), JSON.stringify(box));
    await d.press('Enter');
    await expectState(d, 'Enter closes the box', (s) => !s.dialog && s.result === ' ');
  }
  await clickOn(cell(3));
  await expectState(d, 'a click on column 3 moves the grid\'s focus there', inColumn(3));
  await d.press('End');
  for (let i = 0; i < cells[2].length; ++i) await d.press('Backspace');
  await d.type('2');
  cells[2] = '2';
  await d.press('Enter');
  await expectState(d, 'column 3 holds 2 again', (s) => same(s.cells, cells) && s.column === 4);
  await clickOn(computeButton);
  await expectState(d, 'Вычислить again gives the same line', (s) => s.result === resultText);

  // Block paste from column 2, undone in all three cells at once, then redone.
  const paste = '1\t2\t3';
  const pasted = [...cells];
  pasted.splice(1, 3, '1', '2', '3');
  // Back to the grid by a click: WebKitGTK takes no Shift+Tab on a button the mouse just pressed.
  await clickOn(cell(2));
  await expectState(d, 'a click on column 2 moves the grid\'s focus there', inColumn(2));
  let pasteHow;
  if (d.clipboard) {
    await d.clipboard.write(paste);
    await d.press('Control+v');
    pasteHow = `Ctrl+V (clipboard through ${d.clipboard.how})`;
  } else {
    // The engine keeps its clipboard from the test: the paste event a Ctrl+V makes, with the text.
    await d.run((h, text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
                                                                         cancelable: true }));
    }, paste);
    pasteHow = 'a paste event (the engine\'s clipboard is out of the test\'s reach)';
  }
  await expectState(d, `${pasteHow} of "1\\t2\\t3" in column 2 fills columns 2, 3, 4`,
                    (s) => same(s.cells, pasted) && s.column === 2);
  await d.press('Control+z');
  await expectState(d, 'one Ctrl+Z undoes the paste in all three cells', (s) => same(s.cells, cells));
  await d.press('Control+Shift+z');
  await expectState(d, 'Ctrl+Shift+Z redoes it', (s) => same(s.cells, pasted));
  await d.press('Control+z');
  await expectState(d, 'Ctrl+Z undoes it again', (s) => same(s.cells, cells));
  await d.press('Control+y');
  await expectState(d, 'Ctrl+Y redoes it too', (s) => same(s.cells, pasted));
  cells.splice(0, 11, ...pasted);

  // Ctrl+Z in a cell stays in that cell: a browser's own undo history may span the whole
  // document and move the focus to, and change, a cell edited earlier. Whether the engine undoes
  // typing at all is seen first on the count field, a plain text field (WebKitGTK's MiniBrowser
  // binds no Ctrl+Z).
  await clickOn(countField);
  await d.press('End');
  await d.type('7');
  await d.press('Control+z');
  // An engine that undoes typing has done so within 2 s (stretched); one that does not keeps "27".
  const plain = (await until(d, (h) => h.state(), (s) => s.count !== '27', { timeout: 2000 })).value;
  const engineUndoes = plain.count !== '27';
  console.log(`(${d.engine} ${engineUndoes ? 'undoes' : 'does not undo'} typing in a plain text field: ` +
              `"27" became ${JSON.stringify(plain.count)} after Ctrl+Z)`);
  // Firefox undoes the field's earlier typing in the same step.
  await d.press('End');
  for (let i = 0; i < plain.count.length; ++i) await d.press('Backspace');
  await d.type('2');
  await expectState(d, 'the count is 2 again', (s) => s.count === '2');
  await clickOn(cell(9));
  await expectState(d, 'a click on column 9', inColumn(9));
  await d.press('End');
  for (let i = 0; i < cells[8].length; ++i) await d.press('Backspace');
  await d.type('5');
  await expectState(d, '"5" typed over column 9\'s text', (s) => s.cells[8] === '5' && s.column === 9);
  for (let i = 1; i <= 3; ++i) {
    await d.press('Control+z');
    await sleep(150);
    await expectState(d, `Ctrl+Z #${i} in column 9 keeps the focus there and changes no other cell`,
                      (s) => s.column === 9 && s.cells.every((v, j) => j === 8 || v === cells[j]));
    if (i === 1 && engineUndoes) {
      await expectState(d, 'the first Ctrl+Z undoes the "5" typed in column 9', (s) => s.cells[8] !== '5');
    }
  }
  // Whatever the undo did is typed back, so that the checks after it start as planned.
  const undone = await state();
  for (const [j, value] of undone.cells.entries()) {
    if (value === cells[j]) continue;
    await recover(cell(j + 1));
    await d.press('End');
    for (let i = 0; i < value.length; ++i) await d.press('Backspace');
    await d.type(cells[j]);
  }
  for (const key of ['Control+Home', 'ArrowRight']) await d.press(key);
  await expectState(d, 'column 2 again, the cells as before', (s) => s.column === 2 && same(s.cells, cells));

  // A block: Shift+→ from column 2 to 4, copied as tab-separated text. What the copy event
  // carries is kept too, for the engines whose clipboard the test cannot read.
  await d.run(() => {
    window.tailsumTestCopied = null;
    window.addEventListener('copy', (e) => {
      window.tailsumTestCopied = { text: e.clipboardData.getData('text/plain'),
                                       html: e.clipboardData.getData('text/html') };
    });
  });
  const selectedCols = () => [...document.querySelectorAll('[role=gridcell]')]
    .filter((c) => c.getAttribute('aria-selected') === 'true' && c.classList.contains('selected'))
    .map((c) => Number(c.getAttribute('aria-colindex')));
  await d.press('Shift+ArrowRight');
  await d.press('Shift+ArrowRight');
  const block = await until(d, selectedCols, (cols) => same(cols, [2, 3, 4]));
  check('Shift+→ twice from column 2 selects columns 2–4 (aria-selected, class selected)', block.ok,
        JSON.stringify(block.value));
  if (d.clipboard) await d.clipboard.write('(not copied)');
  await d.press('Control+c');
  const copiedEvent = await until(d, () => window.tailsumTestCopied, Boolean);
  const wantCopy = cells.slice(1, 4).join('\t');
  if (d.clipboard) {
    let copied;
    for (const deadline = Date.now() + 5000; Date.now() < deadline; await sleep(100)) {
      copied = await d.clipboard.read();
      if (copied !== '(not copied)') break;
    }
    check(`Ctrl+C copies the block to the clipboard as ${JSON.stringify(wantCopy)} (through ${d.clipboard.how})`,
          copied === wantCopy, JSON.stringify(copied));
  }
  check(`the copy carries ${JSON.stringify(wantCopy)} and an HTML table`,
        copiedEvent.value?.text === wantCopy && /<table/i.test(copiedEvent.value?.html ?? ''),
        JSON.stringify(copiedEvent.value));
  // A mouse drag over columns 5 to 7 selects them.
  const from = await d.run((h, s) => h.target(s), cell(5));
  const to = await d.run((h, s) => h.target(s), cell(7));
  await d.drag(from, to);
  const dragged = await until(d, selectedCols, (cols) => same(cols, [5, 6, 7]));
  check('a mouse drag from column 5 to 7 selects columns 5–7', dragged.ok, JSON.stringify(dragged.value));
  await expectState(d, 'after the drag the cells are as they were', (s) => same(s.cells, cells));
}
