#!/usr/bin/env node
// Runs the timeline bench page in Chromium and prints its figures.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { profiled, withBenchPage } from '../pageServer.mjs';

const options = { steps: 600, playSeconds: 20 };
const here = dirname(fileURLToPath(import.meta.url));
const result = await withBenchPage(here, { viewport: { width: 960, height: 600 } }, async (page) => {
  page.setDefaultTimeout(600_000);
  await page.waitForFunction(() => typeof window.timelineBench === 'function');
  // TIMELINE_BENCH_PROFILE=file.cpuprofile records a CPU profile of the run for DevTools.
  return profiled(page, process.env.TIMELINE_BENCH_PROFILE, () => page.evaluate((counts) => window.timelineBench(counts), options));
});

if (result.characters !== 40 || result.cameras !== 3) {
  console.error(`the bench scene holds ${result.characters} characters and ${result.cameras} camera positions instead of 40 and 3`);
  process.exit(1);
}
const ms = (value) => `${value.toFixed(2)} ms`;
const line = (label, s, unit) => `${label}: p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.frames} ${unit}`;
console.log(`20 s timeline, ${result.characters} characters (position, rotation, pose) and ${result.cameras} camera positions, ${result.tracks} tracks; Chromium with software rendering`);
console.log(line('evaluation and scene update per time step (target p95 < 4 ms)', result.perStep, 'time steps'));
console.log(line('of which the evaluation of the project', result.evaluation, 'time steps'));
console.log(line('playback frame JavaScript including the draw call', result.frameScript, 'frames'));
const dropped = Math.max(0, result.expectedFrames - result.shownFrames);
console.log(`frames dropped over ${options.playSeconds} s of playback: ${dropped} of ${result.expectedFrames} (${result.shownFrames} shown)`);
