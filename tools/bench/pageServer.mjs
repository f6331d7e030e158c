// Serves a page folder of the bench tools with Vite (TypeScript from anywhere in the repository,
// the director page's public files at /) and opens it in Debian's Chromium.
import { writeFile } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';
import { writeModel } from '../mannequin/generate.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

/**
 * Runs `use(page, url)` with `root`'s index.html open in a fresh Chromium; both the page server and
 * the browser are closed afterwards, whatever happens.
 */
export async function withBenchPage(root, { viewport = { width: 1440, height: 900 }, extraFlags = [] } = {}, use) {
  const server = await serveBenchPage(root);
  try {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: [...CHROMIUM_FLAGS, ...extraFlags] });
    try {
      const page = await browser.newPage({ viewport });
      page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
      await page.goto(server.url);
      return await use(page);
    } finally {
      await browser.close();
    }
  } finally {
    await server.close();
  }
}

/** Serves `root`'s index.html for any browser; `url` is the page, `close()` stops the server. */
export async function serveBenchPage(root) {
  await writeModel();
  const server = await createServer({
    configFile: false,
    root,
    publicDir: resolve(repo, 'director/public'),
    logLevel: 'error',
    server: { host: '127.0.0.1', port: 0, fs: { allow: [repo] } },
  });
  await server.listen();
  const { port } = server.httpServer.address();
  return { url: `http://127.0.0.1:${port}/index.html`, close: () => server.close() };
}

/**
 * Runs `use()` while recording a CPU profile of the page when `file` is set (for Chromium's
 * DevTools), and gives back what `use()` gave.
 */
export async function profiled(page, file, use) {
  if (!file) return use();
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  await session.send('Profiler.start');
  try {
    return await use();
  } finally {
    const { profile } = await session.send('Profiler.stop');
    await writeFile(file, JSON.stringify(profile));
  }
}
