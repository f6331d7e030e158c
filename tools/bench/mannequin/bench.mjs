#!/usr/bin/env node
// Runs the mannequin bench page in Chromium and prints its figures.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { profiled, withBenchPage } from '../pageServer.mjs';

const frames = { steps: 240, drawn: 20, orbit: 10 };
const here = dirname(fileURLToPath(import.meta.url));
const result = await withBenchPage(here, { viewport: { width: 960, height: 600 } }, async (page) => {
  page.setDefaultTimeout(600_000);
  await page.waitForFunction(() => typeof window.runBench === 'function');
  // MANNEQUIN_BENCH_PROFILE=file.cpuprofile records a CPU profile of the run for DevTools.
  const figures = await profiled(page, process.env.MANNEQUIN_BENCH_PROFILE, () => page.evaluate((counts) => window.runBench(counts), frames));
  const session = await page.context().newCDPSession(page);
  await session.send('HeapProfiler.collectGarbage');
  await session.send('Performance.enable');
  const { metrics } = await session.send('Performance.getMetrics');
  figures.cdpHeapMb = metrics.find((metric) => metric.name === 'JSHeapUsedSize').value / 1048576;
  return figures;
});

if (result.characters !== 150 || result.figures !== 150) {
  console.error(`the bench scene holds ${result.characters} characters and ${result.figures} skinned figures instead of 150`);
  process.exit(1);
}
const ms = (value) => `${value.toFixed(2)} ms`;
const line = (label, s, unit = 'frames') => `${label}: p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.frames} ${unit}`;
console.log(`${result.characters} posed characters (a 12 x 12 crowd and six single characters), Chromium with software rendering`);
console.log(`model load (fetch, parse, prepare): ${ms(result.modelLoadMs)}; first pose of all figures: ${ms(result.setupMs)}`);
console.log(line('pose evaluation and scene update per frame, every pose changing (target p95 < 8 ms)', result.poseUpdate, 'time steps'));
console.log(line('whole frame JavaScript including the draw call, every pose changing', result.animatedFrame));
console.log(`draw calls per frame: ${result.drawCalls}, triangles: ${result.triangles}`);
console.log(line('whole frame JavaScript with still poses and an orbiting view', result.orbitFrame));
console.log(`page memory (JS heap): ${result.cdpHeapMb.toFixed(1)} MB`);
