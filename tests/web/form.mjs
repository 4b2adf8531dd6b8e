// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests know of the form, whichever browser shows it: its caption, where its
// controls are, how a script in the page finds them by role and name as a user does, the checks
// and their summary.
export const caption = 'На место минимального массива записать сумму последних N элементов.';
export const countLabel = 'Введите колличество последних чисел';
export const formSize = { width: 897, height: 540 };

// The controls' designed places in the form's client area (labels size to their text: only
// their top left is fixed).
export const geometry = [
  ['the grid', { role: 'grid', name: 'Массив' }, { x: 40, y: 112, width: 785, height: 25 }],
  ['the result line', '[aria-live=polite]', { x: 248, y: 192 }],
  ['the count\'s label', 'main .form label', { x: 248, y: 280 }],
  ['Вычислить', { role: 'button', name: 'Вычислить' }, { x: 320, y: 376, width: 177, height: 33 }],
  ['the count field', { role: 'textbox', name: countLabel }, { x: 248, y: 320, width: 329, height: 21 }],
  ['Еще раз', { role: 'button', name: 'Еще раз' }, { x: 640, y: 432, width: 177, height: 33 }],
];

export const cell = (k) => ({ role: 'textbox', name: `Столбец ${k}` });
export const computeButton = { role: 'button', name: 'Вычислить' };
export const againButton = { role: 'button', name: 'Еще раз' };
export const countField = { role: 'textbox', name: countLabel };
export const okButton = { role: 'button', name: 'OK' };

// Runs in the page (its source is sent there): finds elements by role and accessible name, the
// way a screen reader names them, and reads the form's state. Only what the form's own elements
// need: explicit roles, the implicit ones of its tags, names from aria-labelledby, aria-label,
// a <label> and a button's text.
export function pageHelpers() {
  const text = (e) => (e?.textContent ?? '').replace(/\s+/g, ' ').trim();
  const byIds = (ids) => ids.split(/\s+/).map((id) => document.getElementById(id)).filter(Boolean);
  const implicitRoles = { BUTTON: 'button', TABLE: 'table', DIALOG: 'dialog', MAIN: 'main', H1: 'heading',
                          TEXTAREA: 'textbox' };
  const role = (e) => {
    if (e.getAttribute('role')) return e.getAttribute('role');
    if (e.tagName === 'INPUT') {
      const type = e.type;
      if (['text', 'search', 'tel', 'url', 'email', ''].includes(type)) return 'textbox';
      if (['button', 'submit', 'reset'].includes(type)) return 'button';
      return type;
    }
    return implicitRoles[e.tagName] ?? '';
  };
  const name = (e) => {
    if (e.hasAttribute('aria-labelledby')) return byIds(e.getAttribute('aria-labelledby')).map(text).join(' ');
    if (e.getAttribute('aria-label')) return e.getAttribute('aria-label').trim();
    if (e.labels?.length) return [...e.labels].map(text).join(' ');
    if (['button', 'heading', 'gridcell'].includes(role(e))) return text(e);
    return e.getAttribute('title') ?? '';
  };
  const description = (e) => (e.hasAttribute('aria-describedby')
    ? byIds(e.getAttribute('aria-describedby')).map((d) => d.textContent).join(' ') : '');
  // Out of a user's reach: hidden from a screen reader, not laid out, or in a closed dialog.
  const hidden = (e) => Boolean(e.closest('[aria-hidden="true"]')) || e.getClientRects().length === 0 ||
    Boolean(e.closest('dialog:not([open])'));
  const find = (spec) => {
    if (typeof spec === 'string') return document.querySelector(spec);
    return [...document.querySelectorAll('*')]
      .find((e) => !hidden(e) && role(e) === spec.role && (spec.name === undefined || name(e) === spec.name)) ?? null;
  };
  const describe = (e) => {
    if (!e || e === document.body || e === document.documentElement) return null;
    const d = { role: role(e), name: name(e), tag: e.tagName.toLowerCase() };
    if ('value' in e && e.tagName !== 'BUTTON') {
      d.value = e.value;
      try {
        d.selection = [e.selectionStart, e.selectionEnd];
      } catch { /* not a text field */ }
    }
    return d;
  };
  const form = () => document.querySelector('main .form');
  const cell = (k) => find({ role: 'textbox', name: `Столбец ${k}` });
  const grid = () => find({ role: 'grid', name: 'Массив' });
  const cells = () => Array.from({ length: 11 }, (_, i) => cell(i + 1)?.value ?? null);
  const count = () => find({ role: 'textbox', name: 'Введите колличество последних чисел' });
  const result = () => document.querySelector('main .form [aria-live=polite]');
  const openDialog = () => [...document.querySelectorAll('dialog')].find((d) => d.open) ?? null;
  const focus = () => describe(document.activeElement);
  // The column of the focused cell, 0 when the focus is elsewhere.
  const column = () => {
    const f = focus();
    const m = f && /^Столбец (\d+)$/.exec(f.name);
    return m ? Number(m[1]) : 0;
  };
  const dialogState = () => {
    const d = openDialog();
    if (!d) return null;
    const titled = [...d.querySelectorAll('*')].filter((e) => e.children.length === 0 && text(e) === 'Tailsum');
    return {
      modal: d.matches(':modal'),
      role: role(d),
      name: name(d),
      title: titled.length ? text(titled[0]) : null,
      description: description(d),
      text: d.textContent,
      elements: [...d.querySelectorAll('*')].map((e) => e.tagName.toLowerCase()),
      focusInside: d.contains(document.activeElement),
    };
  };
  const state = () => ({ cells: cells(), count: count()?.value ?? null, result: result()?.textContent ?? null,
                         focus: focus(), column: column(), dialog: dialogState() });
  // An element's box relative to the form's client area.
  const inForm = (spec) => {
    const e = find(spec);
    const f = form();
    if (!e || !f) return null;
    const r = e.getBoundingClientRect();
    const o = f.getBoundingClientRect();
    return { x: r.left - o.left - f.clientLeft, y: r.top - o.top - f.clientTop, width: r.width, height: r.height };
  };
  // Where a pointer goes to hit the element: its centre, scrolled into view first if it is not
  // wholly in it, as a user scrolls to what they are about to click. Pointers take points of the
  // visual viewport, which a phone's zoom moves and scales over the layout one.
  const target = (spec, scroll = true) => {
    const e = find(spec);
    if (!e) return null;
    const v = globalThis.visualViewport ?? { offsetLeft: 0, offsetTop: 0, width: innerWidth, height: innerHeight, scale: 1 };
    const shown = (r) => r.left >= v.offsetLeft && r.top >= v.offsetTop && r.right <= v.offsetLeft + v.width &&
      r.bottom <= v.offsetTop + v.height;
    let r = e.getBoundingClientRect();
    if (scroll && !shown(r)) {
      e.scrollIntoView({ block: 'center', inline: 'center' });
      r = e.getBoundingClientRect();
    }
    return { x: (r.left + r.width / 2 - v.offsetLeft) * v.scale, y: (r.top + r.height / 2 - v.offsetTop) * v.scale,
             width: r.width, height: r.height };
  };
  return { text, role, name, description, hidden, find, describe, form, cell, grid, cells, count, result,
           openDialog, focus, column, dialogState, state, inForm, target };
}

// The expression that runs fn(helpers, ...args) in the page, for any engine's script runner.
export function pageScript(fn, args = []) {
  return `(() => { const h = (${pageHelpers})(); return (${fn})(h, ...${JSON.stringify(args)}); })()`;
}

export const failures = [];
export function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures.push(what);
  return ok;
}

// A section runs on even when an earlier one failed; a thrown error is its failure.
export async function section(name, body) {
  const t = Date.now();
  try {
    await body();
  } catch (error) {
    check(`${name}: ran to its end`, false, error.stack ?? String(error));
  }
  console.log(`-- ${name}: ${((Date.now() - t) / 1000).toFixed(1)} s`);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A bound in ms stretched by TAILSUM_TIMEOUT_SCALE (a number, 1 unless set). Every wait polls for
// the state it waits on and ends once that holds, so the defaults are generous: they hold on a
// loaded two-core machine.
export const bound = (ms) => ms * (Number(process.env.TAILSUM_TIMEOUT_SCALE) || 1);

// Runs fn in the page until ok(value) holds, at most `timeout` ms (stretched); returns the last
// value and whether it held.
export async function until(driver, fn, ok, { args = [], timeout = 20000 } = {}) {
  const deadline = Date.now() + bound(timeout);
  let value;
  for (;;) {
    value = await driver.run(fn, ...args);
    if (ok(value)) return { value, ok: true };
    if (Date.now() > deadline) return { value, ok: false };
    await sleep(50);
  }
}

// A check on the page's state that may take a moment to be true, with the last state seen in
// the message when it never is.
export async function expectState(driver, what, ok, timeout = 20000) {
  const { value, ok: held } = await until(driver, (h) => h.state(), ok, { timeout });
  return check(what, held, held ? '' : `within ${bound(timeout) / 1000} s the page stayed at ${JSON.stringify(value)}`);
}

export function finish(engine, outDir, started) {
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(failures.length ? `${engine}: ${failures.length} checks failed in ${seconds} s; screenshots in ${outDir}`
                              : `${engine}: all checks passed in ${seconds} s; screenshots in ${outDir}`);
  process.exit(failures.length ? 1 : 0);
}
