#!/usr/bin/env node
// Renders the contact sheets of the mannequin: the eight body types and the twenty pose presets,
// from the front and the side, skinned and as the shape-built stand-in, into PNG files.
//   node tools/bench/contact-sheet/contact-sheet.mjs [output folder]
import { mkdir } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';
import { writeModel } from '../../mannequin/generate.mjs';

const SHEETS = [
  { name: 'body-types', request: { title: '素体 · 站立', subject: 'body-types' } },
  { name: 'presets', request: { title: '姿势预设 · 男性素体', subject: 'presets', bodyType: 'mannequin' } },
  { name: 'presets-female', request: { title: '姿势预设 · 女性素体', subject: 'presets', bodyType: 'female' } },
  { name: 'presets-child', request: { title: '姿势预设 · 儿童素体', subject: 'presets', bodyType: 'child' } },
  { name: 'presets-chibi', request: { title: '姿势预设 · 二头身', subject: 'presets', bodyType: 'chibi' } },
  { name: 'stand-in-body-types', request: { title: '替代素体 · 站立', subject: 'body-types', procedural: true } },
  { name: 'stand-in-presets', request: { title: '替代素体 · 姿势预设', subject: 'presets', procedural: true } },
];

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../../..');
const out = resolve(process.argv[2] ?? resolve(repo, 'build/contact-sheet'));
await mkdir(out, { recursive: true });
await writeModel();

const server = await createServer({
  configFile: false,
  root: here,
  publicDir: resolve(repo, 'director/public'),
  logLevel: 'error',
  server: { host: '127.0.0.1', port: 0, fs: { allow: [repo] } },
});
await server.listen();
const address = server.httpServer.address();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
let failed = false;
try {
  const page = await browser.newPage({ viewport: { width: 1800, height: 1200 } });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(`http://127.0.0.1:${address.port}/index.html`);
  await page.waitForFunction(() => typeof window.renderSheet === 'function');
  const only = process.env.SHEETS?.split(',');
  const extra = process.env.SHEET_REQUEST ? [{ name: 'custom', request: JSON.parse(process.env.SHEET_REQUEST) }] : [];
  for (const sheet of [...SHEETS.filter((s) => !only || only.includes(s.name)), ...extra]) {
    const result = await page.evaluate((request) => window.renderSheet(request), sheet.request);
    await page.setViewportSize({ width: Math.max(600, result.width), height: Math.max(400, result.height) });
    const file = resolve(out, `${sheet.name}.png`);
    await page.locator('#sheet').screenshot({ path: file });
    console.log(`contact sheet: ${file}`);
    for (const failure of result.failures) {
      failed = true;
      console.error(`  ${failure}`);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
