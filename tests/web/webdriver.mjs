// SPDX-License-Identifier: GPL-3.0-or-later
// A small W3C WebDriver client, no npm module needed: over HTTP (WebKitGTK's WebKitWebDriver)
// or over Firefox's own Marionette protocol (length-prefixed JSON on a TCP socket), and the
// tour's driver (see tour.mjs) on a session of either.
import fs from 'node:fs';
import net from 'node:net';
import { bound, pageScript, sleep } from './form.mjs';

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// The commands used, by Marionette's name and by the HTTP method and path below the session.
const commands = {
  newSession: ['WebDriver:NewSession', 'POST', ''],
  deleteSession: ['WebDriver:DeleteSession', 'DELETE', ''],
  navigate: ['WebDriver:Navigate', 'POST', '/url'],
  execute: ['WebDriver:ExecuteScript', 'POST', '/execute/sync'],
  actions: ['WebDriver:PerformActions', 'POST', '/actions'],
  releaseActions: ['WebDriver:ReleaseActions', 'DELETE', '/actions'],
  findElement: ['WebDriver:FindElement', 'POST', '/element'],
  screenshot: ['WebDriver:TakeScreenshot', 'GET', '/screenshot'],
  elementScreenshot: ['WebDriver:TakeScreenshot', 'GET', '/element/{id}/screenshot'],
  setWindowRect: ['WebDriver:SetWindowRect', 'POST', '/window/rect'],
  setContext: ['Marionette:SetContext', 'POST', null],
};

export class WebDriverError extends Error {}

// W3C WebDriver over HTTP, at a server such as WebKitWebDriver's.
export class HttpSession {
  constructor(base) { this.base = base; this.id = null; }

  async send(name, params = {}) {
    const [, method, route] = commands[name];
    const where = name === 'newSession' ? '/session' : `/session/${this.id}${route.replace('{id}', params.id)}`;
    const response = await fetch(this.base + where, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: method === 'POST' ? JSON.stringify(params) : undefined,
      signal: AbortSignal.timeout(bound(120000)),
    });
    const body = await response.json();
    if (!response.ok || body.value?.error) {
      throw new WebDriverError(`${name}: ${body.value?.error}: ${body.value?.message}`);
    }
    if (name === 'newSession') this.id = body.value.sessionId;
    return body.value;
  }

  close() { return Promise.resolve(); }
}

// Marionette: "length:json" frames; a command is [0, id, name, params], its answer
// [1, id, error, result].
export class MarionetteSession {
  static async connect(port, timeout = 60000) {
    timeout = bound(timeout);
    const deadline = Date.now() + timeout;
    for (;;) {
      try {
        const socket = await new Promise((resolve, reject) => {
          const s = net.connect(port, '127.0.0.1', () => resolve(s));
          s.once('error', reject);
        });
        const session = new MarionetteSession(socket);
        await session.hello;
        return session;
      } catch (error) {
        if (Date.now() > deadline) {
          throw new Error(`Marionette did not answer on port ${port} within ${timeout / 1000} s: ${error.message}`);
        }
        await sleep(250);
      }
    }
  }

  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.waiting = new Map();
    this.nextId = 1;
    this.hello = new Promise((resolve, reject) => { this.waiting.set('hello', { resolve, reject }); });
    socket.on('data', (chunk) => this.receive(chunk));
    const fail = (error) => {
      for (const { reject } of this.waiting.values()) reject(error);
      this.waiting.clear();
    };
    socket.on('error', fail);
    socket.on('close', () => fail(new Error('Marionette closed the connection')));
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (;;) {
      const colon = this.buffer.indexOf(':');
      if (colon < 0) return;
      const length = Number(this.buffer.subarray(0, colon).toString());
      if (this.buffer.length < colon + 1 + length) return;
      const message = JSON.parse(this.buffer.subarray(colon + 1, colon + 1 + length).toString('utf8'));
      this.buffer = this.buffer.subarray(colon + 1 + length);
      if (!Array.isArray(message)) {
        this.waiting.get('hello')?.resolve(message);
        this.waiting.delete('hello');
        continue;
      }
      const [, id, error, result] = message;
      const waiter = this.waiting.get(id);
      this.waiting.delete(id);
      if (!waiter) continue;
      if (error) waiter.reject(new WebDriverError(`${waiter.name}: ${error.error}: ${error.message}`));
      else waiter.resolve(result);
    }
  }

  async send(name, params = {}) {
    const id = this.nextId++;
    const body = Buffer.from(JSON.stringify([0, id, commands[name][0], params]), 'utf8');
    const answer = new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, name }));
    this.socket.write(`${body.length}:`);
    this.socket.write(body);
    const result = await answer;
    return result && typeof result === 'object' && 'value' in result && name !== 'newSession' ? result.value : result;
  }

  close() { this.socket.destroy(); return Promise.resolve(); }
}

// W3C key values of the keys the tour presses.
const keys = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017', Space: ' ',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Home: '\uE011', End: '\uE010',
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
};
const keyValue = (name) => {
  if (keys[name]) return keys[name];
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
};

// The tour's driver on a session; the clipboard is what the caller reaches it through, or null.
export function webDriverDriver(session, engine, clipboard = null) {
  const keyActions = (list) => session.send('actions', { actions: [{ type: 'key', id: 'keyboard', actions: list }] });
  const pointer = (list) => session.send('actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: list }],
  });
  const move = ({ x, y }, duration = 0) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y),
                                              duration });
  const screenshotOf = async (selector) => {
    if (!selector) return session.send('screenshot', {});
    const element = await session.send('findElement', { using: 'css selector', value: selector });
    return session.send('elementScreenshot', { id: element[elementKey] });
  };
  return {
    engine,
    session,
    open: (url) => session.send('navigate', { url }),
    run: (fn, ...args) => session.send('execute', { script: `return ${pageScript(fn, args)};`, args: [] }),
    clickAt: (at) => pointer([move(at), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    drag: (from, to) => pointer([move(from), { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 },
                                 move(to, 300), { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }]),
    type: (text) => keyActions([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }])),
    press: (chord) => {
      const parts = chord.split('+').map(keyValue);
      return keyActions([...parts.map((value) => ({ type: 'keyDown', value })),
                         ...parts.reverse().map((value) => ({ type: 'keyUp', value }))]);
    },
    screenshot: async (file, selector) => fs.writeFileSync(file, Buffer.from(await screenshotOf(selector), 'base64')),
    wheel: (at, deltaX, deltaY) => session.send('actions', {
      actions: [{ type: 'wheel', id: 'wheel', actions: [{ type: 'scroll', origin: 'viewport', x: Math.round(at.x),
                                                          y: Math.round(at.y), deltaX, deltaY, duration: 0 }] }],
    }),
    doubleClickAt: (at) => pointer([move(at), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
                                    { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    clipboard,
  };
}
