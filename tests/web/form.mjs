// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests know of the form, whichever browser draws it: where its parts are, the
// reference pictures, and how pictures of it are compared.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';

export const expectedDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'expected');
export const updateReference = process.env.UPDATE_REFERENCE === '1';
export const caption = 'На место минимального массива записать сумму последних N элементов.';
export const formSize = { width: 897, height: 540 };

// The form's parts, in the form's own pixels (the page shows it at one CSS pixel each).
export const resultLine = { x: 0, y: 186, width: 897, height: 44 };
export const computeButton = { x: 320 + 88, y: 376 + 16 };
export const againButton = { x: 640 + 88, y: 432 + 16 };
export const countField = { x: 248 + 160, y: 320 + 10 };
export const grid = { x: 40, y: 112, height: 25, cellWidth: 65 };
export const cellCentre = (col) => ({ x: grid.x + col * grid.cellWidth + grid.cellWidth / 2,
                                      y: grid.y + grid.height / 2 });
// Everything but the count field, whose caret blinks.
export const withoutCaret = [{ x: 0, y: 0, width: 897, height: 318 }, { x: 0, y: 344, width: 897, height: 196 }];
export const everything = [{ x: 0, y: 0, width: 897, height: 540 }];
// The cells the tour types, and the result line they give with a count of 3.
export const tourCells = ['7', '-2', '9', '4', '6', '1', '8', '3', '5', '10', '2'];
// Where the OK button of the error box is.
export const okButton = JSON.parse(fs.readFileSync(path.join(expectedDir, 'error_box_ok.json'), 'utf8'));

export const failures = [];
export function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  if (!ok) failures.push(what);
}

// Pixels of the regions (in the form's pixels, scaled to the pictures' density) that differ by
// more than a rounding step in any channel.
export function differingPixels(a, b, regions, scale = a.width / formSize.width) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let count = 0;
  for (const region of regions) {
    const r = { x: Math.round(region.x * scale), y: Math.round(region.y * scale),
                width: Math.round(region.width * scale), height: Math.round(region.height * scale) };
    for (let y = r.y; y < r.y + r.height; ++y) {
      for (let x = r.x; x < r.x + r.width; ++x) {
        const i = (y * a.width + x) * 4;
        if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[i + c]) > 8)) ++count;
      }
    }
  }
  return count;
}

export function crop(image, r) {
  const out = new PNG({ width: r.width, height: r.height });
  PNG.bitblt(image, out, r.x, r.y, r.width, r.height, 0, 0);
  return out;
}

// Checks a region of a picture of the form against a reference picture (UPDATE_REFERENCE=1
// writes it instead, from the first browser that gets there).
export function matchesReference(what, image, region, file) {
  const reference = path.join(expectedDir, file);
  const part = crop(image, region);
  if (updateReference) {
    fs.writeFileSync(reference, PNG.sync.write(part));
  }
  const expected = PNG.sync.read(fs.readFileSync(reference));
  const full = { x: 0, y: 0, width: region.width, height: region.height };
  const differing = differingPixels(part, expected, [full], 1);
  check(what, differing === 0, `${differing} pixels differ from ${file}`);
}

export function finish(outDir) {
  console.log(failures.length ? `${failures.length} checks failed; screenshots in ${outDir}`
                              : `all checks passed; screenshots in ${outDir}`);
  process.exit(failures.length ? 1 : 0);
}
