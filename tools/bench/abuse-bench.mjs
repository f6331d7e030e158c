// Measures what abuse costs the service; started by abuse-bench.sh with a
// running tovani-server. Usage: abuse-bench.mjs sign-in-flood|oversized-bodies ORIGIN PID
import http from 'node:http';
import { readFileSync } from 'node:fs';

const [mode, origin, pid] = process.argv.slice(2);
const url = new URL(origin);

function request(path, { method = 'GET', body, agent, headers = {} } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    const call = http.request(
      { host: url.hostname, port: url.port, path, method, agent, headers },
      (response) => {
        response.resume();
        response.on('end', () => resolve({ status: response.statusCode, ms: performance.now() - started }));
      },
    );
    call.on('error', () => resolve({ status: 0, ms: performance.now() - started }));
    call.end(body);
  });
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function memoryMiB(field) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith(field));
  return Number(line.split(/\s+/)[1]) / 1024;
}

// Health latency of one client asking all along, as a page's other requests would.
async function healthLatencies(until) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  const latencies = [];
  while (performance.now() < until) {
    const { status, ms } = await request('/api/health', { agent });
    if (status === 200) latencies.push(ms);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  agent.destroy();
  return latencies;
}

// "429×120 200×3"; "closed" counts connections that ended before an answer was read.
function tally(statuses) {
  return [...statuses].map(([status, count]) => `${status || 'closed'}×${count}`).join(' ');
}

function describe(latencies) {
  return (
    `p50 ${percentile(latencies, 50).toFixed(1)} ms, p99 ${percentile(latencies, 99).toFixed(1)} ms, ` +
    `max ${Math.max(...latencies).toFixed(1)} ms (${latencies.length} requests)`
  );
}

async function signInFlood() {
  // The machine's own noise, for comparison.
  const quiet = await healthLatencies(performance.now() + 3000);
  console.log(`GET /api/health without load: ${describe(quiet)}`);
  const seconds = 10;
  const until = performance.now() + seconds * 1000;
  const floodAgent = new http.Agent({ keepAlive: true, maxSockets: 64 });
  const body = JSON.stringify({ email: 'flood@example.com', password: 'password123' });
  const statuses = new Map();
  const flooders = Array.from({ length: 64 }, async () => {
    while (performance.now() < until) {
      const { status } = await request('/api/auth/login', {
        method: 'POST',
        body,
        agent: floodAgent,
        headers: { 'Content-Type': 'application/json' },
      });
      statuses.set(status, (statuses.get(status) ?? 0) + 1);
    }
  });
  await new Promise((resolve) => setTimeout(resolve, 500));
  const latencies = await healthLatencies(until - 500);
  await Promise.all(flooders);
  floodAgent.destroy();
  const answered = tally(statuses);
  console.log(`GET /api/health during a 64-client sign-in flood: ${describe(latencies)}; sign-ins answered ${answered}`);
}

// Each client announces 200 MB and sends it in 1 MiB pieces as fast as the service takes them.
function oversizedUpload(path) {
  return new Promise((resolve) => {
    const total = 200 * 1024 * 1024;
    const piece = Buffer.alloc(1024 * 1024, 120);
    const call = http.request({
      host: url.hostname,
      port: url.port,
      path,
      method: 'POST',
      agent: false,
      headers: { 'Content-Type': 'application/json', 'Content-Length': total },
    });
    let status = 0;
    call.on('response', (response) => {
      status = response.statusCode;
      response.resume();
    });
    call.on('error', () => resolve(status));
    call.on('close', () => resolve(status));
    let sent = 0;
    const pump = () => {
      while (sent < total) {
        sent += piece.length;
        if (!call.write(piece)) return call.once('drain', pump);
      }
      call.end();
    };
    pump();
  });
}

async function oversizedBodies() {
  const before = memoryMiB('VmRSS:');
  const seconds = 10;
  const until = performance.now() + seconds * 1000;
  const statuses = new Map();
  const paths = ['/api/auth/login', '/api/projects/import', '/api/assets', '/api/projects'];
  await Promise.all(
    Array.from({ length: 16 }, async (_, i) => {
      while (performance.now() < until) {
        const status = await oversizedUpload(paths[i % paths.length]);
        statuses.set(status, (statuses.get(status) ?? 0) + 1);
      }
    }),
  );
  const answered = tally(statuses);
  console.log(
    `peak memory while 16 clients send 200 MB bodies for ${seconds} s: ${memoryMiB('VmHWM:').toFixed(1)} MiB ` +
      `(${before.toFixed(1)} MiB before; answered ${answered})`,
  );
}

await (mode === 'sign-in-flood' ? signInFlood() : oversizedBodies());
