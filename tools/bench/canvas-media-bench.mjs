// See canvas-media-bench.sh. Driven with playwright-core; the page is the
// built front end served by a throw-away tovani-server.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { encodePng } from '../fake-provider/png.mjs';

const repo = path.resolve(import.meta.dirname, '../..');
const PANORAMAS = 30;
const COLUMNS = 6;
const PAN_FRAMES = 180;
const VIDEO_BYTES = 50 * 1024 * 1024;
const BUDGET = 6;
const cleanups = [];
// `--trace <file>` keeps a Chromium trace of the pan for a closer look;
// `--pan-only` leaves out the upload.
const argv = process.argv.slice(2);
const traceFile = argv.includes('--trace') ? argv[argv.indexOf('--trace') + 1] : undefined;
const panOnly = argv.includes('--pan-only');

function start(command, args, pattern) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  cleanups.push(() => child.kill());
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = pattern.exec(out);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}): ${out}`)));
  });
}

async function call(origin, token, method, route, body) {
  const response = await fetch(origin + '/api' + route, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${await response.text()}`);
  return response.json();
}

const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame', 'v8.execute', 'blink', 'cc', 'gpu', 'viz', 'disabled-by-default-v8.cpu_profiler'];

const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

/** A project whose canvas holds 30 panorama nodes of one 2048 × 1024 picture, all on screen at zoom 0.5. */
async function seedPanoramas(origin, token) {
  const project = await call(origin, token, 'POST', '/projects', { name: '全景基准', type: '漫剧' });
  const picture = `data:image/png;base64,${encodePng(2048, 1024, 5).toString('base64')}`;
  const { url } = await call(origin, token, 'POST', '/assets', { projectId: project.id, kind: 'image', name: 'pano.png', dataUrl: picture });
  const nodes = Array.from({ length: PANORAMAS }, (_, i) => ({
    id: `pano-${i}`,
    type: 'panorama',
    title: `全景 ${i + 1}`,
    position: { x: (i % COLUMNS) * 430, y: Math.floor(i / COLUMNS) * 270 },
    width: 400,
    height: 240,
    metadata: { url, content: 'pano.png', status: 'success', ratio: '2:1', panoramaProjection: 'equirectangular' },
  }));
  await call(origin, token, 'PUT', `/projects/${project.id}/canvas`, { nodes, edges: [], viewport: { x: 20, y: 20, zoom: 0.5 }, backgroundMode: 'dots' });
  return project;
}

async function openProject(page, name) {
  await page.getByRole('button', { name: '用户中心' }).click();
  await page.getByRole('button', { name: '项目空间' }).click();
  await page.getByRole('article', { name, exact: true }).click();
  await page.getByText('正在恢复画布...').waitFor({ state: 'detached' });
}

/** Every viewer shows something: a live drawing or a loaded still. */
const viewerCensus = (page) =>
  page.evaluate(() => {
    const viewers = [...document.querySelectorAll('.panorama-viewer')];
    const live = viewers.filter((viewer) => viewer.querySelector('canvas')).length;
    const blank = viewers.filter((viewer) => {
      if (viewer.querySelector('canvas')) return false;
      const still = viewer.querySelector('img.panorama-still');
      return !still || !still.complete || still.naturalWidth === 0;
    }).length;
    return { viewers: viewers.length, live, blank };
  });

async function panBench(page) {
  await page.waitForFunction((count) => document.querySelectorAll('.panorama-viewer[data-status="ready"]').length === count, PANORAMAS, { timeout: 120_000 });
  // Settled: the budget's viewers have drawn, the rest show their stills.
  await page.waitForTimeout(1500);
  const before = await viewerCensus(page);
  // The page counts live contexts on every frame of the pan, and times the frames.
  await page.evaluate(() => {
    const record = { frames: [], mostLive: 0, last: performance.now(), running: true };
    window.__panBench = record;
    const tick = (now) => {
      record.frames.push(now - record.last);
      record.last = now;
      record.mostLive = Math.max(record.mostLive, document.querySelectorAll('.panorama-viewer canvas').length);
      if (record.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  if (traceFile) await page.context().browser().startTracing(page, { path: traceFile, screenshots: false, categories: TRACE_CATEGORIES });
  const box = await page.locator('.canvas-stage').boundingBox();
  const start = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  // The middle button pans wherever it is pressed, nodes included.
  await page.mouse.move(start.x, start.y);
  await page.mouse.down({ button: 'middle' });
  for (let step = 1; step <= PAN_FRAMES; step += 1) {
    const angle = (step / PAN_FRAMES) * Math.PI * 2;
    await page.mouse.move(start.x + Math.sin(angle) * 260, start.y + (1 - Math.cos(angle)) * 120);
  }
  await page.mouse.up({ button: 'middle' });
  const record = await page.evaluate(() => {
    window.__panBench.running = false;
    return window.__panBench;
  });
  if (traceFile) await page.context().browser().stopTracing();
  const after = await viewerCensus(page);
  const frames = record.frames.slice(2);
  return { frames, mostLive: record.mostLive, before, after };
}

async function uploadBench(page, cdp) {
  await page.evaluate((size) => {
    // Bytes that do not compress, like a real video's.
    const bytes = new Uint8Array(size);
    for (let at = 0; at < bytes.length; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
    window.__benchVideo = new File([bytes], 'bench.mp4', { type: 'video/mp4' });
  }, VIDEO_BYTES);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = async () => (await cdp.send('Runtime.getHeapUsage')).usedSize;
  const baseline = await heap();
  let peak = baseline;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, await heap());
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  const progressSeen = new Set();
  const watch = setInterval(async () => {
    const text = await page.locator('.upload-percent').first().textContent({ timeout: 100 }).catch(() => null);
    if (text) progressSeen.add(text);
  }, 100);
  const started = Date.now();
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(window.__benchVideo);
    const stage = document.querySelector('.canvas-stage');
    const rect = stage.getBoundingClientRect();
    const init = { dataTransfer: transfer, clientX: rect.left + rect.width / 2, clientY: rect.top + rect.height / 2, bubbles: true, cancelable: true };
    stage.dispatchEvent(new DragEvent('dragover', init));
    stage.dispatchEvent(new DragEvent('drop', init));
  });
  await page.locator('.canvas-node.kind-video .node-title:text-is("bench.mp4")').waitFor({ timeout: 300_000 });
  const seconds = (Date.now() - started) / 1000;
  sampling = false;
  clearInterval(watch);
  await sampler;
  return { seconds, baseline, peak, progressSteps: progressSeen.size };
}

async function main() {
  const data = mkdtempSync(path.join(os.tmpdir(), 'tovani-canvas-media-bench-'));
  cleanups.push(() => rmSync(data, { recursive: true, force: true }));
  const origin = await start(
    path.join(repo, 'build/bin/tovani-server'),
    ['--listen', '127.0.0.1:0', '--data', data, '--web-root', path.join(repo, 'dist')],
    /listening on (http:\/\/127\.0\.0\.1:\d+)/,
  );
  const { token } = await call(origin, '', 'POST', '/auth/register', { name: 'bench', email: 'canvas-media-bench@example.com', password: 'password123' });
  const project = await seedPanoramas(origin, token);

  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  cleanups.unshift(() => browser.close());
  // A page served by the service keeps its session in the service's cookie and only a mark that it is signed in.
  const context = await browser.newContext({
    viewport: { width: 1440, height: 900 },
    storageState: {
      cookies: [{ name: 'tovani_session', value: token, domain: '127.0.0.1', path: '/api', expires: -1, httpOnly: true, secure: false, sameSite: 'Strict' }],
      origins: [{ origin, localStorage: [{ name: 'tovani-signed-in-v1', value: '1' }] }],
    },
  });
  const page = await context.newPage();
  await page.goto(origin + '/');
  await openProject(page, project.name);

  const pan = await panBench(page);
  const p95 = percentile(pan.frames, 0.95);
  console.log(`30 panorama nodes, panning ${pan.frames.length} frames: median ${percentile(pan.frames, 0.5).toFixed(1)} ms, p95 ${p95.toFixed(1)} ms (target < 16.7 ms)`);
  console.log(`  live WebGL contexts: at most ${pan.mostLive} during the pan (budget ${BUDGET}); viewers ${pan.after.viewers}, blank before ${pan.before.blank}, after ${pan.after.blank}`);

  if (p95 >= 16.7 || pan.mostLive > BUDGET || pan.after.blank > 0 || pan.before.blank > 0) console.log('  OUT OF TARGET');
  if (panOnly) return;
  const cdp = await context.newCDPSession(page);
  const upload = await uploadBench(page, cdp);
  const mb = (bytes) => (bytes / 1024 / 1024).toFixed(1);
  console.log(
    `50 MB video dropped on the canvas: node after ${upload.seconds.toFixed(1)} s; JS heap ${mb(upload.baseline)} MB before, peak ${mb(upload.peak)} MB (+${mb(upload.peak - upload.baseline)} MB); ${upload.progressSteps} progress readings seen`,
  );
}

try {
  await main();
} finally {
  for (const cleanup of cleanups) await cleanup();
}
