// What the page benchmarks share: throw-away processes, calls to the service,
// and a Chromium page driven over a bare DevTools connection with only the
// Runtime, Page and Performance domains, because network recording (which
// browser automation libraries switch on) costs the page more than much of
// what is measured.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const repo = path.resolve(import.meta.dirname, '../..');

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

/** Things to end when the benchmark is over, last started first. */
export const cleanups = [];

export async function runCleanups() {
  for (const cleanup of cleanups) await cleanup();
}

/** Starts a process and resolves with the first group of `pattern` in what it prints. */
export function start(command, args, pattern, stream = 'stdout') {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  cleanups.push(() => child.kill());
  return new Promise((resolve, reject) => {
    let out = '';
    child[stream].on('data', (chunk) => {
      out += chunk;
      const match = pattern.exec(out);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}): ${out}`)));
  });
}

export { call } from './serviceApi.mjs';

/** The fake provider and a service with its own data folder that serves the built pages. */
export async function startServiceWithProvider(name) {
  const provider = await start(process.execPath, [path.join(repo, 'tools/fake-provider/server.mjs')], /listening on (http:\/\/127\.0\.0\.1:\d+)/);
  const data = mkdtempSync(path.join(os.tmpdir(), `tovani-${name}-`));
  cleanups.push(() => rmSync(data, { recursive: true, force: true }));
  const origin = await start(
    path.join(repo, 'build/bin/tovani-server'),
    ['--listen', '127.0.0.1:0', '--data', data, '--web-root', path.join(repo, 'dist'), '--provider-url', `${provider}/v1`],
    /listening on (http:\/\/127\.0\.0\.1:\d+)/,
  );
  return { provider, origin };
}

/** Headless Chromium at 1440 × 900 with a profile of its own; resolves with its DevTools address. */
export function startChromium(name) {
  const profile = mkdtempSync(path.join(os.tmpdir(), `tovani-${name}-profile-`));
  cleanups.push(() => rmSync(profile, { recursive: true, force: true }));
  return start(
    '/usr/bin/chromium',
    [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--window-size=1440,900', `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
    ],
    /DevTools listening on (ws:\/\/\S+)/,
    'stderr',
  );
}

/** One page of a Chromium reached over its DevTools socket. */
export async function openPage(debuggerUrl) {
  const socket = new WebSocket(debuggerUrl);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  cleanups.unshift(() => socket.close());
  let nextId = 0;
  const waiting = new Map();
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    const pending = waiting.get(message.id);
    if (!pending) return;
    waiting.delete(message.id);
    if (message.error) pending.reject(new Error(message.error.message));
    else pending.resolve(message.result);
  };
  const send = (method, params = {}, sessionId) =>
    new Promise((resolve, reject) => {
      nextId += 1;
      waiting.set(nextId, { resolve, reject });
      socket.send(JSON.stringify({ id: nextId, method, params, sessionId }));
    });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  };
  const until = async (condition) => {
    for (let tries = 0; tries < 600; tries += 1) {
      if (await evaluate(condition).catch(() => false)) return;
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${condition}`);
  };
  await page('Performance.enable', { timeDomain: 'threadTicks' });
  /** The page's main-thread CPU time so far, in ms. */
  const cpuTime = async () => {
    const { metrics } = await page('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'ThreadTime').value * 1000;
  };
  return { page, evaluate, until, cpuTime };
}

/**
 * Signs the page in with a session token the way the service's own page holds
 * it (the session cookie and the signed-in mark) and waits for the studio.
 */
export async function signIn({ page, evaluate, until }, origin, token, stored = {}) {
  await page('Network.setCookie', {
    name: 'tovani_session', value: token, url: `${origin}/api`, path: '/api', httpOnly: true, sameSite: 'Strict',
  });
  await page('Page.navigate', { url: origin + '/' });
  await until(`document.readyState === 'complete'`);
  await evaluate(`(() => {
    localStorage.setItem('tovani-signed-in-v1', '1');
    for (const [key, value] of Object.entries(${JSON.stringify(stored)})) localStorage.setItem(key, value);
  })()`);
  await page('Page.reload');
  await until(`!!document.querySelector('.profile')`);
}

export const clickNav = (label) =>
  `[...document.querySelectorAll('.sidebar button')].find((b) => b.textContent.trim() === ${JSON.stringify(label)}).click()`;
