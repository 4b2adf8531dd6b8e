// SPDX-License-Identifier: GPL-3.0-or-later
// What a page owes a user whose view is smaller than the form, in a browser driven over
// WebDriver: the wheel over the form scrolls the page, down and across; Tab to Еще раз brings it
// wholly into view; the form keeps its designed size; the caption can be selected. Chromium's
// test checks the same through Playwright.
import { check, formSize, until } from './form.mjs';

// The caller has made the window small, or makes the view small once the page is open
// (`shrink`, a zoom); `how` names it.
export async function viewChecks(d, url, how, shrink = async () => {}) {
  await d.open(url);
  const ready = await until(d, () => document.documentElement.dataset.ready === 'true', Boolean, { timeout: 60000 });
  if (!check(`${how}: the page loads`, ready.ok, ready.ok ? '' : 'not ready within 60 s')) return;
  await shrink();
  const view = await until(d, () => ({ width: innerWidth, height: innerHeight }),
                           (v) => v.width < formSize.width && v.height < formSize.height);
  check(`${how}: the view is smaller than the form`, view.ok, JSON.stringify(view.value));

  const over = await d.run((h) => {
    const f = h.form().getBoundingClientRect();
    return { x: Math.max(f.left, 0) + 100, y: Math.max(f.top, 0) + 60 };
  });
  for (const [where, dx, dy, read] of [['down', 0, 200, () => scrollY], ['across', 200, 0, () => scrollX]]) {
    const before = await d.run(read);
    await d.wheel(over, dx, dy);
    const after = await until(d, read, (v) => v > before);
    check(`${how}: the wheel over the form scrolls the page ${where}`, after.ok, `${before} → ${after.value}`);
  }

  await d.run(() => scrollTo(0, 0));
  await until(d, () => scrollX + scrollY, (s) => s === 0);
  await d.run((h) => h.cell(1).focus());
  for (const key of ['Control+ArrowDown', 'Tab', 'Tab']) await d.press(key);
  const inView = await until(d, (h) => {
    const e = document.activeElement;
    const r = e.getBoundingClientRect();
    return { name: h.name(e), left: r.left, top: r.top, right: r.right, bottom: r.bottom, innerWidth, innerHeight };
  }, (v) => v.name === 'Еще раз' && v.left >= 0 && v.top >= 0 && v.right <= v.innerWidth && v.bottom <= v.innerHeight);
  check(`${how}: Tab to Еще раз brings it wholly into view`, inView.ok, JSON.stringify(inView.value));
  const size = await d.run((h) => [h.form().clientWidth, h.form().clientHeight]);
  check(`${how}: the form keeps its designed size (the page scrolls)`,
        size[0] === formSize.width && size[1] === formSize.height, JSON.stringify(size));

  const heading = await until(d, () => {
    document.activeElement?.blur();
    scrollTo(0, 0);
    const r = document.querySelector('h1').getBoundingClientRect();
    return { x: r.left + 20, y: r.top + r.height / 2, scrollX, scrollY };
  }, (at) => at.x >= 0 && at.y >= 0);
  if (!check(`${how}: the caption in view at the page's top`, heading.ok, JSON.stringify(heading.value))) return;
  await d.doubleClickAt(heading.value);
  const selected = await until(d, () => String(getSelection()), (text) => text.trim().length > 0);
  check(`${how}: a double-click selects a word of the caption`, selected.ok, JSON.stringify(selected.value));
}
