#!/usr/bin/env node
// Runs the scene editing bench page in Chromium and prints its figures.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withBenchPage } from '../pageServer.mjs';

const MOVES = Number(process.env.SCENE_BENCH_MOVES ?? 120);
const here = dirname(fileURLToPath(import.meta.url));
const result = await withBenchPage(here, {}, async (page) => {
  page.setDefaultTimeout(600_000);
  // The page server bundles the page's libraries on first sight and then reloads the page;
  // a second load starts from the finished bundles.
  await page.waitForLoadState('networkidle');
  await page.reload();
  await page.waitForLoadState('networkidle');
  await page.waitForFunction(() => typeof window.sceneBench === 'object');
  const { member, pivot, members } = await page.evaluate(() => window.sceneBench.prepare());
  // The figures appear once the mannequin model is loaded; until then a click finds nothing.
  for (let attempt = 0; attempt < 100; attempt += 1) {
    await page.mouse.click(member.x, member.y);
    if (await page.evaluate(() => window.sceneBench.selectedCrowd())) break;
    await page.waitForTimeout(100);
  }
  if (!(await page.evaluate(() => window.sceneBench.selectedCrowd()))) throw new Error('clicking a crowd member did not select its crowd');

  await page.mouse.move(pivot.x, pivot.y);
  await page.mouse.down();
  await page.evaluate(() => window.sceneBench.record(true));
  for (let step = 1; step <= MOVES; step += 1) await page.mouse.move(pivot.x + step * 2, pivot.y + Math.sin(step / 8) * 20);
  await page.evaluate(() => window.sceneBench.record(false));
  await page.mouse.up();
  return { members, ...(await page.evaluate(() => window.sceneBench.result())) };
});

const ms = (value) => `${value.toFixed(2)} ms`;
const s = result.perMove;
if (s.moves < MOVES / 2 || result.moved[0] === -6.6) {
  console.error(`the drag did not move the crowd (${s.moves} moves recorded)`);
  process.exit(1);
}
console.log(`a ${Math.sqrt(result.members)} x ${Math.sqrt(result.members)} crowd on the whole desk page, one member clicked, the gizmo at the crowd pivot dragged`);
console.log(`JavaScript per pointer move (target p95 < 8 ms): p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.moves} moves`);
