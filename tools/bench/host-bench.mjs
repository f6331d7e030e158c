// Measures, for each of three ways of showing the main page:
//   first paint: from starting the program to the page's first contentful
//                paint (performance.timeOrigin + the paint entry's startTime);
//   peak memory: the largest sum, over the program and every process it
//                started, of proportional set size (PSS, so shared libraries
//                are not counted twice), sampled every 100 ms until 3 s after
//                the first paint.
// The host runs as built (pages from its embedded table) under WebKit's
// WebDriver, which is how its paint entry is read; its start figure therefore
// includes WebKit's automation hand-shake (several seconds here), so the
// navigation→first paint column is the like-for-like comparison of the page. MiniBrowser and Chromium
// load the page from tovani-server through a small proxy that adds one
// script reporting the same paint entry back.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const repo = path.resolve(import.meta.dirname, '../..');
const runs = Number(process.argv[2] ?? 3);
const miniBrowser = ['/usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser', '/usr/libexec/webkitgtk-6.0/MiniBrowser'].find(
  (candidate) => { try { readFileSync(candidate); return true; } catch { return false; } });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const cleanups = [];

function startServer() {
  const data = mkdtempSync(path.join(os.tmpdir(), 'tovani-bench-'));
  const child = spawn(path.join(repo, 'build/bin/tovani-server'),
    ['--listen', '127.0.0.1:0', '--data', data, '--web-root', path.join(repo, 'dist')], { stdio: ['ignore', 'pipe', 'inherit'] });
  cleanups.push(() => { child.kill(); rmSync(data, { recursive: true, force: true }); });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (match) resolve(match[1]);
    });
    child.on('exit', () => reject(new Error('tovani-server ended')));
  });
}

const paintReporter = `<script>(() => {
  const report = (navigated, painted) => fetch('/__bench/paint', { method: 'POST', body: JSON.stringify([navigated, painted]) });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.name === 'first-contentful-paint') report(performance.timeOrigin, performance.timeOrigin + entry.startTime);
  }).observe({ type: 'paint', buffered: true });
})();</script>`;

// Forwards to the service; adds the reporter to the main page only.
async function startProxy(serviceOrigin) {
  const waiters = [];
  const server = http.createServer(async (request, response) => {
    if (request.url === '/__bench/paint') {
      let body = '';
      for await (const chunk of request) body += chunk;
      waiters.splice(0).forEach((resolve) => resolve(JSON.parse(body)));
      response.end();
      return;
    }
    const upstream = await fetch(serviceOrigin + request.url, { headers: { accept: request.headers.accept ?? '*/*' } });
    const type = upstream.headers.get('content-type') ?? '';
    let bytes = Buffer.from(await upstream.arrayBuffer());
    if (type.startsWith('text/html') && (request.url === '/' || request.url.startsWith('/index.html'))) {
      bytes = Buffer.from(bytes.toString('utf8').replace('<head>', `<head>${paintReporter}`));
    }
    response.writeHead(upstream.status, { 'content-type': type, 'cache-control': 'no-store' });
    response.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  cleanups.push(() => server.close());
  return { origin: `http://127.0.0.1:${server.address().port}`, nextPaint: () => new Promise((resolve) => waiters.push(resolve)) };
}

function descendants(rootPid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* ended meanwhile */ }
  }
  const tree = [rootPid];
  for (let i = 0; i < tree.length; i++) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

function pssKilobytes(pid) {
  try {
    return Number(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+)/m)[1]);
  } catch {
    return 0;
  }
}

// Samples until stop() and returns the peak sum in MiB.
function sampleMemory(rootPid, { excludeRoot = false } = {}) {
  let peak = 0;
  const timer = setInterval(() => {
    const pids = descendants(rootPid()).filter((pid) => !(excludeRoot && pid === rootPid()));
    peak = Math.max(peak, pids.reduce((sum, pid) => sum + pssKilobytes(pid), 0));
  }, 100);
  return () => { clearInterval(timer); return peak / 1024; };
}

// The host reports its own first paint (TOVANI_TEST_REPORT_PAINT) with the
// same paint entry that the proxy's script reads in the browsers.
async function measureHost() {
  const started = Date.now();
  // The (sandboxed) web process writes the console line; a terminal makes
  // it line-buffered, so `script` gives the host one.
  const child = spawn('script', ['-qfec', path.join(repo, 'build/bin/tovani'), '/dev/null'], {
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, TOVANI_TEST_REPORT_PAINT: '1' },
  });
  const stopMemory = sampleMemory(() => child.pid, { excludeRoot: true });
  const painted = new Promise((resolve) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/tovani-first-paint ([\d.]+) ([\d.]+)/);
      if (match) resolve([Number(match[1]), Number(match[2])]);
    });
  });
  const [paintedAt, sinceNavigation] = await Promise.race([painted, sleep(60000).then(() => [NaN, NaN])]);
  await sleep(3000);
  const memory = stopMemory();
  await endTree(child);
  return { paint: paintedAt - started, pagePaint: sinceNavigation, memory };
}

async function measureBrowser(proxy, command, args) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'tovani-bench-profile-'));
  const painted = proxy.nextPaint();
  const started = Date.now();
  const child = spawn(command, args(profile), { stdio: 'ignore' });
  const stopMemory = sampleMemory(() => child.pid);
  const [navigatedAt, paintedAt] = await Promise.race([painted, sleep(60000).then(() => [NaN, NaN])]);
  await sleep(3000);
  const memory = stopMemory();
  await endTree(child);
  rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  return { paint: paintedAt - started, pagePaint: paintedAt - navigatedAt, memory };
}

// Ends a program and every process it started, and waits until they are gone.
async function endTree(child) {
  const tree = descendants(child.pid);
  for (const pid of tree.reverse()) try { process.kill(pid); } catch { /* already gone */ }
  await new Promise((resolve) => (child.exitCode === null ? child.once('exit', resolve) : resolve()));
  for (let i = 0; i < 50 && tree.some((pid) => { try { process.kill(pid, 0); return true; } catch { return false; } }); i++) {
    await sleep(100);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const serviceOrigin = await startServer();
  const proxy = await startProxy(serviceOrigin);
  const contenders = [['tovani (desktop host)', measureHost]];
  if (miniBrowser) {
    contenders.push(['MiniBrowser (WebKitGTK 6.0)', () => measureBrowser(proxy, miniBrowser, () => [`${proxy.origin}/`])]);
  }
  contenders.push(['Chromium --app', () => measureBrowser(proxy, '/usr/bin/chromium', (profile) => [
    `--app=${proxy.origin}/`, `--user-data-dir=${profile}`, '--window-size=1440,900', '--no-first-run', '--no-sandbox',
    '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--password-store=basic'])]);

  console.log(`Host benchmark: median of ${runs} runs, main page ${path.join(repo, 'dist/index.html')}`);
  console.log('program                        start→first paint (ms)   navigation→first paint (ms)   peak memory, PSS of all processes (MiB)');
  for (const [name, measure] of contenders) {
    const results = [];
    for (let i = 0; i < runs; i++) results.push(await measure());
    const paint = median(results.map((r) => r.paint));
    const pagePaint = median(results.map((r) => r.pagePaint));
    const memory = median(results.map((r) => r.memory));
    console.log(`${name.padEnd(30)} ${String(Math.round(paint)).padStart(22)}   ${String(Math.round(pagePaint)).padStart(27)}   ${memory.toFixed(1).padStart(12)}`);
  }
}

try {
  await main();
} finally {
  for (const cleanup of cleanups.reverse()) cleanup();
}
