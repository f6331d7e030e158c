// The novel page with a 200,000-character chapter, in Chromium against the
// real service:
//   keystroke to paint: from a key's keydown (its event time) to the end of
//       the frame that shows it (a message posted from that frame's
//       requestAnimationFrame callback), for 300 keys typed at the end of the
//       chapter; beside it the main thread's share of that time (input
//       handling plus the frame's own work, without the wait for the frame)
//       and the same latency for a bare textarea holding the same text in the
//       same size and font, the floor this browser sets;
//   saves while typing: every chapter save the page sends while the keys are
//       typed and after the last one, with its chapter and its size.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';
import { call } from './serviceApi.mjs';
import { profiled } from './writer-profile.mjs';

const repo = path.resolve(import.meta.dirname, '../..');
const CHAPTER_CHARACTERS = 200_000;
const KEYS = 300;
const KEY_GAP_MS = 40;
const cleanups = [];
// --profile: also where the main thread's time goes per key (see writer-profile.mjs);
// --web-root DIR: the pages to serve instead of dist/ (an unminified build reads better in a profile).
const argv = process.argv.slice(2);
const PROFILE = argv.includes('--profile');
const WEB_ROOT = argv.includes('--web-root') ? path.resolve(argv[argv.indexOf('--web-root') + 1]) : path.join(repo, 'dist');

const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

function startServer() {
  const data = mkdtempSync(path.join(os.tmpdir(), 'tovani-writer-bench-'));
  const child = spawn(path.join(repo, 'build/bin/tovani-server'), ['--listen', '127.0.0.1:0', '--data', data, '--web-root', WEB_ROOT], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  cleanups.push(() => {
    child.kill();
    rmSync(data, { recursive: true, force: true });
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(out);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`tovani-server ended (${code})`)));
  });
}

/** A long chapter of ordinary prose: sentences and paragraph breaks. */
function longChapter() {
  const sentence = '雨从旧城的屋檐上落下来，林默把怀表贴在耳边，听见了二十年前的脚步声。';
  let text = '';
  while (text.length < CHAPTER_CHARACTERS) text += sentence + (text.length % 600 < sentence.length ? '\n\n' : '');
  return text.slice(0, CHAPTER_CHARACTERS);
}

async function seed(origin) {
  const { token } = await call(origin, '', 'POST', '/api/auth/register', { name: 'bench', email: 'writer-bench@example.com', password: 'password123' });
  const project = await call(origin, token, 'POST', '/api/projects', { name: '长篇基准', type: '小说' });
  const ids = [];
  for (const content of [longChapter(), '第二章的开头。']) {
    const chapter = await call(origin, token, 'POST', `/api/projects/${project.id}/chapters`, {});
    await call(origin, token, 'PUT', `/api/chapters/${chapter.id}`, { content });
    ids.push(chapter.id);
  }
  return { token, ids };
}

// Installed in the page: one latency sample per keydown on `selector`.
function recordLatencies(selector) {
  const field = document.querySelector(selector);
  window.__samples = [];
  let handled = 0;
  field.addEventListener('keydown', (event) => {
    const sample = { latency: 0, work: 0 };
    window.__samples.push(sample);
    requestAnimationFrame(() => {
      const frameStart = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const end = performance.now();
        sample.latency = end - event.timeStamp;
        sample.work = (handled - event.timeStamp) + (end - frameStart);
      };
      channel.port2.postMessage(0);
    });
  }, true);
  // After every handler of the page, React's included.
  window.addEventListener('input', () => { handled = performance.now(); });
  window.addEventListener('keydown', () => { handled = performance.now(); });
}

async function typeKeys(page, selector) {
  await page.evaluate(recordLatencies, selector);
  await page.focus(selector);
  await page.evaluate((sel) => {
    const field = document.querySelector(sel);
    field.setSelectionRange(field.value.length, field.value.length);
  }, selector);
  for (let index = 0; index < KEYS; index += 1) {
    await page.keyboard.press(index % 12 === 11 ? 'Space' : 'a');
    await page.waitForTimeout(KEY_GAP_MS);
  }
  await page.waitForTimeout(200);
  return page.evaluate(() => window.__samples.filter((sample) => sample.latency > 0));
}

async function main() {
  const origin = await startServer();
  const { token, ids } = await seed(origin);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  cleanups.unshift(() => browser.close());
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });

  // Every chapter save the page sends, as it leaves the page.
  await page.addInitScript(() => {
    window.__saves = [];
    const send = window.fetch.bind(window);
    window.fetch = (input, init = {}) => {
      const url = typeof input === 'string' ? input : input.url;
      if ((init.method ?? 'GET') === 'PUT' && /\/api\/chapters\//.test(url)) {
        const body = typeof init.body === 'string' ? init.body : '';
        window.__saves.push({ chapter: url.split('/').pop(), bytes: new TextEncoder().encode(body).length, fields: Object.keys(JSON.parse(body || '{}')) });
      }
      return send(input, init);
    };
  });
  // Signed in as the service's own page is: the session cookie and the signed-in mark.
  await page.context().addCookies([
    { name: 'tovani_session', value: token, domain: new URL(origin).hostname, path: '/api', httpOnly: true, sameSite: 'Strict' },
  ]);
  await page.goto(origin + '/');
  await page.evaluate(() => localStorage.setItem('tovani-signed-in-v1', '1'));
  await page.reload();
  await page.getByRole('button', { name: '项目空间' }).click();
  await page.getByRole('article', { name: '长篇基准' }).click();
  const box = page.getByRole('textbox', { name: '正文' });
  await page.waitForFunction((length) => document.querySelector('.chapter-text')?.value.length === length, CHAPTER_CHARACTERS);
  await page.waitForTimeout(500);

  const samples = PROFILE
    ? await profiled(browser, page, 'writer page', () => typeKeys(page, '.chapter-text'))
    : await typeKeys(page, '.chapter-text');
  // The last save goes out one delay after the last key.
  await page.waitForFunction(() => document.querySelector('.editor-footer .save-state')?.textContent === '已保存到 SQLite');
  const saves = await page.evaluate(() => window.__saves);
  const typed = (await box.inputValue()).length - CHAPTER_CHARACTERS;

  // The same text in a bare textarea of the same size and font on an empty
  // page of the same browser.
  const boxStyle = await page.evaluate(() => {
    const style = getComputedStyle(document.querySelector('.chapter-text'));
    return ['width', 'height', 'box-sizing', 'padding', 'border', 'font-family', 'font-size', 'line-height', 'letter-spacing']
      .map((name) => `${name}:${style.getPropertyValue(name)}`)
      .join(';');
  });
  const bare = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await bare.setContent(`<textarea id="bare" style="${boxStyle.replaceAll('"', "'")}"></textarea>`);
  await bare.evaluate((text) => (document.getElementById('bare').value = text), longChapter());
  const floor = PROFILE ? await profiled(browser, bare, 'bare textarea', () => typeKeys(bare, '#bare')) : await typeKeys(bare, '#bare');

  const latencies = samples.map((sample) => sample.latency);
  const work = samples.map((sample) => sample.work);
  const floorLatencies = floor.map((sample) => sample.latency);
  const row = (label, value, extra = '') => console.log(`${label.padEnd(78)} ${String(value).padStart(9)}   ${extra}`);
  const ms = (value) => value.toFixed(1);
  console.log(`Writer benchmark: novel page, a ${CHAPTER_CHARACTERS.toLocaleString('en')}-character chapter, ${KEYS} keys ${KEY_GAP_MS} ms apart, Chromium 1440 × 900`);
  row('keystroke to paint, p50 (ms)', ms(percentile(latencies, 0.5)));
  row('keystroke to paint, p95 (ms)', ms(percentile(latencies, 0.95)), `target: < 16; largest ${ms(Math.max(...latencies))}`);
  row('  main-thread work per keystroke (input + frame), p95 (ms)', ms(percentile(work, 0.95)), `p50 ${ms(percentile(work, 0.5))}`);
  row('  for comparison: a bare textarea, same text, size and font, p95 (ms)', ms(percentile(floorLatencies, 0.95)), `p50 ${ms(percentile(floorLatencies, 0.5))}`);
  row('keys that reached the chapter', `${typed}/${KEYS}`);
  row('chapter saves sent while typing and after', saves.length, `delay 350 ms after the last change; typing pauses: none`);
  const others = saves.filter((save) => save.chapter !== ids[0]).length;
  row('  saves of other chapters', others);
  for (const [index, save] of saves.entries()) {
    row(`  save ${index + 1}: bytes (fields: ${save.fields.join(', ')})`, save.bytes);
  }
}

try {
  await main();
} finally {
  for (const cleanup of cleanups) await cleanup();
}
