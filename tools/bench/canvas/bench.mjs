// The canvas bench: our canvas and React Flow render the same 5,000-node graph
// in Chromium; we measure loading, panning and zooming, dragging 100 nodes and
// the memory of 60 history entries, and how long the service takes to store
// the document.
//
//   node bench.mjs <tovani-server> <bench pages dir> [--profile [ours|reactflow]]
//
// With --profile, one round per page runs under the tracer and the profiler and
// prints where its long frames went instead of the table.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { profileLongTasks } from './profile.mjs';

const [serverBinary, pages, mode, onlyPage] = process.argv.slice(2);
const ROUNDS = 3;
const data = mkdtempSync(join(tmpdir(), 'tovani-canvas-bench-'));
const server = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--data', data, '--web-root', pages], { stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  server.stdout.on('data', (chunk) => {
    const match = /listening on (http:\/\/[\d.]+:\d+)/.exec(String(chunk));
    if (match) resolve(match[1]);
  });
  server.once('exit', (code) => reject(new Error(`tovani-server exited (${code})`)));
});

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--js-flags=--expose-gc', '--enable-precise-memory-info'],
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const heapMb = (page) => page.evaluate(() => {
  globalThis.gc();
  return Math.round(performance.memory.usedJSHeapSize / 1048576 * 10) / 10;
});

async function openPage(pageName, text) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.goto(`${origin}/${pageName}.html`);
  const loadMs = await page.evaluate((graph) => window.bench.load(graph), text);
  return { context, page, loadMs };
}

const tour = (page) => page.evaluate(() => window.bench.tour(5000));

/** Drags 100 selected nodes in loops for 4 s with the pointer; answers the frame times. */
async function drag(page) {
  const start = await page.evaluate(() => window.bench.selectForDrag(100));
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.evaluate(() => window.bench.startFrames());
  const began = Date.now();
  for (let step = 0; Date.now() - began < 4000; step += 1) {
    const angle = step / 12;
    await page.mouse.move(start.x + 120 * Math.sin(angle) + step * 0.2, start.y + 80 * (1 - Math.cos(angle)));
  }
  const frames = await page.evaluate(() => window.bench.stopFrames());
  await page.mouse.up();
  return frames;
}

async function measure(pageName, text) {
  const { context, page, loadMs } = await openPage(pageName, text);
  const heapLoaded = await heapMb(page);
  const toured = await tour(page);
  const dragged = await drag(page);
  const entries = await page.evaluate(() => window.bench.edits(60));
  const heapHistory = entries ? await heapMb(page) : undefined;
  await context.close();
  return { loadMs: Math.round(loadMs), heapLoaded, tour: toured, drag: dragged, entries, heapHistory };
}

async function profile(pageName, text) {
  const { context, page } = await openPage(pageName, text);
  // Libraries (React, React Flow) are built into a chunk of their own.
  const ownFile = /\/(?!libraries-)[^/]*\.js$/;
  await profileLongTasks(browser, page, `${pageName}: pan and zoom 5 s`, ownFile, () => tour(page));
  await profileLongTasks(browser, page, `${pageName}: drag 100 nodes 4 s`, ownFile, () => drag(page));
  await context.close();
}

async function timedSaves(text) {
  const call = async (path, init = {}) => {
    const response = await fetch(origin + '/api' + path, { ...init, headers: { 'Content-Type': 'application/json', ...init.headers } });
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    return response.json();
  };
  const { token } = await call('/auth/register', { method: 'POST', body: JSON.stringify({ name: 'bench', email: 'bench@example.com', password: 'password123' }) });
  const auth = { Authorization: `Bearer ${token}` };
  const project = await call('/projects', { method: 'POST', headers: auth, body: JSON.stringify({ name: '基准', type: '漫剧' }) });
  const times = [];
  for (let round = 0; round < 10; round += 1) {
    const started = performance.now();
    await call(`/projects/${project.id}/canvas`, { method: 'PUT', headers: auth, body: text });
    times.push(performance.now() - started);
  }
  return { median: Math.round(median(times) * 10) / 10, max: Math.round(Math.max(...times) * 10) / 10 };
}

async function table(text) {
  const results = { ours: [], reactflow: [] };
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const name of ['ours', 'reactflow']) results[name].push(await measure(name, text));
  }
  const summary = (name) => {
    const runs = results[name];
    const pick = (read) => median(runs.map(read));
    return {
      load: pick((r) => r.loadMs),
      tourP50: pick((r) => r.tour.p50),
      tourP95: pick((r) => r.tour.p95),
      dragP50: pick((r) => r.drag.p50),
      dragP95: pick((r) => r.drag.p95),
      dragFrames: pick((r) => r.drag.frames),
      heapLoaded: pick((r) => r.heapLoaded),
      heapHistory: runs[0].heapHistory === undefined ? undefined : pick((r) => r.heapHistory),
      entries: runs[0].entries,
    };
  };
  const ours = summary('ours');
  const flow = summary('reactflow');
  const saves = await timedSaves(text);
  const row = (label, a, b, unit) => console.log(`${label.padEnd(44)} ${String(a ?? '—').padStart(10)} ${String(b ?? '—').padStart(12)}  ${unit}`);
  console.log(`5,000 nodes (20 groups), 5,000 connections, ${Math.round(text.length / 1024)} KiB stored; median of ${ROUNDS} rounds; Chromium 1440 × 900`);
  row('', 'canvas', 'React Flow', '');
  row('load to first complete render', ours.load, flow.load, 'ms');
  row('pan and zoom 5 s: frame time p50', ours.tourP50, flow.tourP50, 'ms');
  row('pan and zoom 5 s: frame time p95', ours.tourP95, flow.tourP95, 'ms');
  row('drag 100 selected nodes: frame time p50', ours.dragP50, flow.dragP50, 'ms');
  row('drag 100 selected nodes: frame time p95', ours.dragP95, flow.dragP95, 'ms');
  row('drag 100 selected nodes: frames in 4 s', ours.dragFrames, flow.dragFrames, '');
  row('JS heap after load', ours.heapLoaded, flow.heapLoaded, 'MiB');
  row(`JS heap after ${ours.entries} history entries`, ours.heapHistory, undefined, 'MiB');
  row('service: PUT of the document, median / max', `${saves.median} / ${saves.max}`, '', 'ms');
}

try {
  const probe = await browser.newPage();
  await probe.goto(`${origin}/ours.html`);
  const text = await probe.evaluate(() => window.bench.graphText());
  await probe.close();
  if (mode === '--profile') for (const name of onlyPage ? [onlyPage] : ['ours', 'reactflow']) await profile(name, text);
  else await table(text);
} finally {
  await browser.close();
  server.kill();
  rmSync(data, { recursive: true, force: true });
}
