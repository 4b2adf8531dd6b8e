// SPDX-License-Identifier: GPL-3.0-or-later
// The page's local server (scripts/web_serve.py) started by a test itself, so the test can stop
// it and see what the page does without it.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { bound } from './form.mjs';

const script = fileURLToPath(new URL('../../scripts/web_serve.py', import.meta.url));

// Serves `folder` on a free port of 127.0.0.1; resolves to { url, stop } once it listens.
export function serve(folder, timeout = 30000) {
  timeout = bound(timeout);
  const child = spawn('python3', [script, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    const timer = setTimeout(() => { child.kill('SIGKILL'); }, 5000);
    child.on('exit', () => { clearTimeout(timer); resolve(); });
    child.kill();
  });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the server for ${folder} did not say its address within ${timeout / 1000} s: ${output}`));
    }, timeout);
    const take = (chunk) => {
      output += chunk;
      const line = output.split('\n').find((l) => l.startsWith('http://'));
      if (line) {
        clearTimeout(timer);
        resolve({ url: line.trim(), stop });
      }
    };
    child.stdout.on('data', take);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the server for ${folder} ended (${code}) before it listened: ${output}`));
    });
  });
}
