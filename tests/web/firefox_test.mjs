// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the web page in Debian's Firefox ESR on the X display in DISPLAY, as a user would: real
// keys and clicks through xdotool, the screen read back with ImageMagick's import, the system
// clipboard through xclip. The same tour as in Chromium: typing, Tab, compute, the box and the
// keys after it, copy and paste.
// Usage: node firefox_test.mjs URL OUT-DIR     (the display must be 1000x700)
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import {
  againButton, cellCentre, check, computeButton, countField, crop, differingPixels, expectedDir,
  finish, formSize, matchesReference, okButton, resultLine, tourCells, withoutCaret,
} from './form.mjs';

const [url, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const firefox = process.env.TAILSUM_FIREFOX || '/usr/bin/firefox-esr';
const pageBackground = [0xe8, 0xe8, 0xe8];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const run = (command, args, input) => execFileSync(command, args, { input, timeout: 20000 });
const xdotool = (...args) => run('xdotool', args.map(String));

// A profile of its own: no first-run pages, no updates or reports, the page at one device pixel
// per CSS pixel, and the page may read the clipboard without a prompt, as the Chromium test
// grants it.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tailsum-firefox-'));
fs.writeFileSync(path.join(profile, 'user.js'), [
  ['browser.shell.checkDefaultBrowser', false],
  ['browser.startup.homepage_override.mstone', '"ignore"'],
  ['browser.aboutwelcome.enabled', false],
  ['datareporting.policy.dataSubmissionEnabled', false],
  ['toolkit.telemetry.reportingpolicy.firstRun', false],
  ['app.update.auto', false],
  ['app.normandy.enabled', false],
  ['browser.tabs.warnOnClose', false],
  ['layout.css.devPixelsPerPx', '"1.0"'],
  ['dom.events.testing.asyncClipboard', true],
].map(([name, value]) => `user_pref("${name}", ${value});`).join('\n') + '\n');

function screen() {
  return PNG.sync.read(run('import', ['-window', 'root', 'png:-']));
}
const isBackground = (image, x, y) => {
  const i = (y * image.width + x) * 4;
  return pageBackground.every((value, c) => Math.abs(image.data[i + c] - value) <= 2);
};

// The form's top left on the screen: the first pixel off the page's background along the middle
// row, then up the form's left column to its top.
function findForm(image) {
  const middle = Math.floor(image.height / 2);
  let left = 0;
  while (left < image.width && isBackground(image, left, middle)) ++left;
  let top = middle;
  while (top > 0 && !isBackground(image, left + 2, top - 1)) --top;
  return { x: left, y: top };
}

const browser = spawn(firefox, ['--no-remote', '--new-instance', '--profile', profile, '--width', '1000', '--height', '700', '--kiosk', url],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
let browserErrors = '';
browser.stderr.on('data', (chunk) => { browserErrors += chunk; });
try {
  // Waits (bounded) for the form to be drawn: a block the form's size off the background,
  // unchanged between two pictures.
  let form;
  let previous;
  const deadline = Date.now() + 90000;
  for (;;) {
    if (Date.now() > deadline) {
      throw new Error(`Firefox did not show the form within 90 s; its errors: ${browserErrors.slice(-2000)}`);
    }
    await sleep(500);
    const image = screen();
    const found = findForm(image);
    if (found.x + formSize.width <= image.width && found.y + formSize.height <= image.height &&
        !isBackground(image, found.x + 5, found.y + 5) && found.y > 0) {
      const picture = crop(image, { ...found, ...formSize });
      if (previous && differingPixels(previous, picture, withoutCaret) === 0 &&
          !isBackground(image, found.x + formSize.width - 1, found.y + formSize.height - 1)) {
        form = found;
        break;
      }
      previous = picture;
    }
  }
  console.log(`form found at ${form.x},${form.y}`);

  const picture = () => crop(screen(), { ...form, ...formSize });
  // Settles once two pictures in a row agree outside the caret, within 5 s.
  async function settled(name) {
    let last = picture();
    for (let i = 0; i < 25; ++i) {
      await sleep(200);
      const image = picture();
      if (differingPixels(last, image, withoutCaret) === 0) {
        fs.writeFileSync(path.join(outDir, `${name}.png`), PNG.sync.write(image));
        return image;
      }
      last = image;
    }
    throw new Error(`the page kept changing for 5 s (${name})`);
  }
  const click = async (at, count = 1) => {
    xdotool('mousemove', form.x + Math.round(at.x), form.y + Math.round(at.y));
    xdotool('click', '--repeat', count, '--delay', 80, 1);
    await sleep(150);
  };
  const key = async (...keys) => { xdotool('key', '--delay', 60, ...keys); await sleep(100); };
  const type = async (text) => { xdotool('type', '--delay', 60, '--', text); await sleep(100); };
  const readClipboard = () => run('xclip', ['-o', '-selection', 'clipboard']).toString();
  // xclip stays behind to hold the selection: nothing of it is waited for but its start.
  const writeClipboard = (text) => execFileSync('xclip', ['-i', '-selection', 'clipboard'],
                                                { input: text, stdio: ['pipe', 'ignore', 'ignore'], timeout: 20000 });

  // The keyboard reaches the program without a click first.
  const start = await settled('01-loaded');
  for (const cell of tourCells) {
    await type(cell);
    await key('Return');
  }
  await key('Tab');
  await type('1');
  await key('BackSpace', 'BackSpace');
  await type('7');
  await key('ctrl+Down', 'Tab');
  await type('3');
  await click(computeButton);
  const computed = await settled('02-computed');
  matchesReference('result line " 0 7 17 9 4 6 1 8 3 5 10 2 "', computed, resultLine, 'result_line.png');
  check('result line drawn', differingPixels(start, computed, [resultLine]) > 0);

  // The box's title is page text, which each browser smooths in its own way; the rest of the box
  // is drawn by the program, as in Chromium's picture.
  const boxReference = PNG.sync.read(fs.readFileSync(path.join(expectedDir, 'error_box.png')));
  const boxTitleText = { x: 330, y: 160, width: 50, height: 16 };
  const t = boxTitleText;
  const outsideBoxTitle = [
    { x: 0, y: 0, width: formSize.width, height: t.y },
    { x: 0, y: t.y + t.height, width: formSize.width, height: formSize.height - t.y - t.height },
    { x: 0, y: t.y, width: t.x, height: t.height },
    { x: t.x + t.width, y: t.y, width: formSize.width - t.x - t.width, height: t.height },
  ];
  const darkPixels = (image, r) => {
    let count = 0;
    for (let y = r.y; y < r.y + r.height; ++y) {
      for (let x = r.x; x < r.x + r.width; ++x) {
        const i = (y * image.width + x) * 4;
        if (image.data[i] + image.data[i + 1] + image.data[i + 2] < 3 * 96) ++count;
      }
    }
    return count;
  };

  // The box, and the keyboard after it, however it closed: Tab to the count, its text mended to
  // 3, Shift+Tab back to the compute button and Space on it draw the result line again.
  const closings = [
    ['Enter', () => key('Return')],
    ['a click on OK', () => click(okButton)],
    ['Enter after a click on the blocked form', async () => { await click(againButton); await key('Return'); }],
  ];
  for (const [index, [how, close]] of closings.entries()) {
    await click(countField, 3);
    await type('abc');
    await click(computeButton);
    const shown = await settled(`03-box-${index}`);
    if (index === 0) {
      const differing = differingPixels(shown, boxReference, outsideBoxTitle);
      check('error box with its text, as in Chromium', differing === 0,
            `${differing} pixels differ from error_box.png outside the title's text`);
      const inked = darkPixels(shown, boxTitleText);
      check('error box titled', inked > 20, `${inked} dark pixels in the title`);
    }
    await close();
    const closed = await settled(`03-box-${index}-closed`);
    check(`the box closes by ${how}`, differingPixels(computed, closed, withoutCaret.slice(0, 1)) === 0);
    await key('Tab', 'End', 'BackSpace', 'BackSpace', 'BackSpace');
    await type('3');
    await key('shift+Tab', 'space');
    const again = await settled(`03-box-${index}-keys`);
    matchesReference(`the keyboard works after the box closed by ${how}`, again, resultLine, 'result_line.png');
  }

  // "Еще раз" blanks the result line.
  await click(againButton);
  const blanked = await settled('04-again');
  check('"Еще раз" blanks the result line', differingPixels(start, blanked, [resultLine]) === 0);

  // Cells copied to the system clipboard, and a tab-separated line pasted from it into cells.
  async function copyCells(from, to) {
    xdotool('mousemove', form.x + Math.round(cellCentre(from).x), form.y + Math.round(cellCentre(from).y));
    xdotool('mousedown', 1);
    for (let step = 1; step <= 5; ++step) {
      const x = cellCentre(from).x + ((cellCentre(to).x - cellCentre(from).x) * step) / 5;
      xdotool('mousemove', form.x + Math.round(x), form.y + Math.round(cellCentre(to).y));
      await sleep(40);
    }
    xdotool('mouseup', 1);
    writeClipboard('(not copied)');
    await key('ctrl+c');
    for (let i = 0; i < 25; ++i) {
      const text = readClipboard();
      if (text !== '(not copied)') return text;
      await sleep(200);
    }
    return '(nothing on the clipboard within 5 s)';
  }
  const copied = await copyCells(3, 1);
  check('Ctrl+C copies cells to the clipboard', copied === '7\t-2\t9', JSON.stringify(copied));
  writeClipboard('11\t12\t13');
  await click(cellCentre(5));
  await key('ctrl+v');
  const pasted = await copyCells(7, 4);
  check('Ctrl+V pastes the clipboard into the cells', pasted === '4\t11\t12\t13', JSON.stringify(pasted));
  await settled('05-clipboard');

  // A zoom: Ctrl+plus twice (120 %) on a fresh page draws the form whole at the new density, as
  // the page reloaded at that zoom (Firefox keeps a site's zoom) draws it. The caret may blink in
  // between, so pictures count as the same within a caret's pixels.
  const caretPixels = 80;
  const whole = { x: 0, y: 0, width: 1000, height: 700 };
  // The screen once it is like the picture (the whole screen, or the form's part when the
  // picture is the form's size), or unlike it, within the time given; the closest it came.
  async function screenUntil(name, picture, wanted, seconds) {
    const region = picture.width === formSize.width ? { ...form, ...formSize } : whole;
    const deadline = Date.now() + seconds * 1000;
    let closest = Infinity;
    let image;
    do {
      await sleep(100);
      image = screen();
      const part = region === whole ? image : crop(image, region);
      const differing = differingPixels(picture, part, [{ x: 0, y: 0, width: region.width, height: region.height }], 1);
      closest = Math.min(closest, differing);
      if ((differing <= caretPixels) === wanted) {
        fs.writeFileSync(path.join(outDir, `${name}.png`), PNG.sync.write(image));
        return { image, ok: true, closest };
      }
    } while (Date.now() < deadline);
    return { image, ok: false, closest };
  }
  // Each picture twice in a row alike: the screen holds still.
  async function screenSettled(name, seconds) {
    const deadline = Date.now() + seconds * 1000;
    let last = screen();
    while (Date.now() < deadline) {
      const next = await screenUntil(name, last, true, 0.3);
      if (next.ok) return next;
      last = next.image;
    }
    return { image: last, ok: false };
  }
  await key('F5');
  const fresh = await screenUntil('06-reloaded', start, true, 30);
  check('the page reloaded draws the form as at the start', fresh.ok,
        `${fresh.closest} pixels differ at best within 30 s`);
  await key('ctrl+plus', 'ctrl+plus');
  const changed = await screenUntil('07-zooming', fresh.image, false, 10);
  const zoomed = changed.ok ? await screenSettled('07-zoomed', 10) : changed;
  check('Ctrl+plus redraws the page, then it holds still', zoomed.ok);
  if (zoomed.ok) {
    await key('F5');
    // The reload shows first as the page loading, then as the form drawn.
    const reloading = await screenUntil('08-reloading', zoomed.image, false, 10);
    const reloaded = reloading.ok ? await screenUntil('08-zoomed-reloaded', zoomed.image, true, 30) : reloading;
    check('after Ctrl+plus the form is drawn as the page reloaded at that zoom draws it', reloaded.ok,
          reloading.ok ? `${reloaded.closest} pixels differ at best within 30 s` : 'the reload was not seen within 10 s');
  }
  await key('ctrl+0');
} finally {
  browser.kill();
  await new Promise((resolve) => {
    const timer = setTimeout(() => { browser.kill('SIGKILL'); resolve(); }, 10000);
    browser.on('exit', () => { clearTimeout(timer); resolve(); });
    if (browser.exitCode !== null) { clearTimeout(timer); resolve(); }
  });
  fs.rmSync(profile, { recursive: true, force: true });
}
finish(outDir);
