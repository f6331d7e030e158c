#!/usr/bin/env node
// Renders the contact sheets of the mannequin: the eight body types and the twenty pose presets,
// from the front and the side, skinned and as the shape-built stand-in, into PNG files.
//   node tools/bench/contact-sheet/contact-sheet.mjs [output folder]
// SHEETS=name,name limits the sheets; SHEET_REQUEST='{...}' adds one of its own.
import { mkdir } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withBenchPage } from '../pageServer.mjs';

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
const out = resolve(process.argv[2] ?? resolve(here, '../../../build/contact-sheet'));
await mkdir(out, { recursive: true });

const only = process.env.SHEETS?.split(',');
const extra = process.env.SHEET_REQUEST ? [{ name: 'custom', request: JSON.parse(process.env.SHEET_REQUEST) }] : [];
const failures = await withBenchPage(here, { viewport: { width: 1800, height: 1200 } }, async (page) => {
  await page.waitForFunction(() => typeof window.renderSheet === 'function');
  const problems = [];
  for (const sheet of [...SHEETS.filter((s) => !only || only.includes(s.name)), ...extra]) {
    const result = await page.evaluate((request) => window.renderSheet(request), sheet.request);
    await page.setViewportSize({ width: Math.max(600, result.width), height: Math.max(400, result.height) });
    const file = resolve(out, `${sheet.name}.png`);
    await page.locator('#sheet').screenshot({ path: file });
    console.log(`contact sheet: ${file}`);
    problems.push(...result.failures.map((failure) => `${sheet.name}: ${failure}`));
  }
  return problems;
});
for (const failure of failures) console.error(`  ${failure}`);
process.exit(failures.length ? 1 : 0);
