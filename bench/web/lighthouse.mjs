// SPDX-License-Identifier: GPL-3.0-or-later
// Lighthouse (the version tests/web's lockfile pins) on the page in Debian's Chromium, as a phone
// (its default) and as a desktop: the four category scores, 0 to 100, and the load metrics they
// rest on. Figures only, never a pass/fail.
// Usage: node lighthouse.mjs URL [OUT-DIR]   (the full reports go to OUT-DIR when given)
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumPath, runsAsRoot } from '../../tests/web/browser.mjs';

const [url, outDir] = process.argv.slice(2);
if (!url) {
  console.error('usage: node lighthouse.mjs URL [OUT-DIR]');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const cli = path.join(here, '../../tests/web/node_modules/lighthouse/cli/index.js');
const version = JSON.parse(fs.readFileSync(path.join(here, '../../tests/web/node_modules/lighthouse/package.json'))).version;
if (outDir) fs.mkdirSync(outDir, { recursive: true });

const flags = ['--headless=new', '--disable-background-networking', '--disable-component-update', '--no-first-run',
               ...(runsAsRoot ? ['--no-sandbox'] : [])];
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
                 'speed-index', 'interactive'];

for (const [how, extra] of [['mobile', []], ['desktop', ['--preset=desktop']]]) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tailsum-lighthouse-'));
  const report = await new Promise((resolve, reject) => {
    execFile(process.execPath, [cli, url, '--output=json', '--output-path=stdout', '--quiet', '--no-enable-error-reporting',
                                `--only-categories=${categories.join(',')}`,
                                `--chrome-flags=${[...flags, `--user-data-dir=${profile}`].join(' ')}`, ...extra],
             { env: { ...process.env, CHROME_PATH: chromiumPath, LC_ALL: 'C' }, maxBuffer: 256 << 20, timeout: 300000 },
             (error, stdout, stderr) => (error ? reject(new Error(`lighthouse (${how}): ${error.message}\n${stderr}`))
                                               : resolve(JSON.parse(stdout))));
  }).finally(() => fs.rmSync(profile, { recursive: true, force: true }));
  if (outDir) fs.writeFileSync(path.join(outDir, `lighthouse-${how}.json`), JSON.stringify(report, null, 1));
  const score = (c) => {
    const value = report.categories[c]?.score;
    return value === null || value === undefined ? 'n/a' : Math.round(value * 100);
  };
  console.log(`Lighthouse ${version}, ${how}: ${categories.map((c) => `${c} ${score(c)}`).join(', ')}`);
  console.log(`  ${metrics.map((m) => `${m} ${report.audits[m]?.displayValue ?? 'n/a'}`).join(', ')}`);
  const failed = Object.values(report.audits)
    .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode === 'binary').map((a) => a.id);
  if (failed.length) console.log(`  audits not passed: ${failed.join(', ')}`);
  if (report.runtimeError) console.log(`  runtime error: ${report.runtimeError.code}: ${report.runtimeError.message}`);
}
