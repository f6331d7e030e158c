#!/usr/bin/env node
// Runs the capture bench page in Chromium and prints its figures.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withBenchPage } from '../pageServer.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const result = await withBenchPage(here, {}, async (page) => {
  page.setDefaultTimeout(600_000);
  // The page server bundles the page's libraries on first sight and then reloads the page.
  await page.waitForLoadState('networkidle');
  await page.reload();
  await page.waitForLoadState('networkidle');
  await page.waitForFunction(() => typeof window.captureBench === 'object');
  const video = await page.evaluate(() => window.captureBench.exportTimeline());
  const backdrop = await page.evaluate(() => window.captureBench.backdrop());
  return { video, backdrop };
});

const scratch = mkdtempSync(join(tmpdir(), 'capture-bench-'));
const file = join(scratch, 'export.mp4');
writeFileSync(file, Buffer.from(result.video.file, 'base64'));
const probed = JSON.parse(
  execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0', '-show_entries', 'stream=nb_read_frames,width,height', '-of', 'json', file]),
).streams[0];
rmSync(scratch, { recursive: true, force: true });

const { video, backdrop } = result;
const expected = Math.round(video.durationSeconds * 30);
console.log(`export of ${video.durationSeconds} s with ${video.characters} characters at ${probed.width} × ${probed.height}`);
console.log(`  wall time ${video.seconds.toFixed(1)} s, ${(video.seconds / video.durationSeconds).toFixed(2)} × the video's length (target < 1)`);
console.log(`  frames encoded ${video.framesEncoded}, frames in the file ${probed.nb_read_frames}, duration × 30 = ${expected}: ${Number(probed.nb_read_frames) === expected ? 'equal' : 'DIFFERENT'}`);
console.log(`backdrop picture ${backdrop.width} × ${backdrop.height} from a 4096 × 2304 image`);
console.log(`  built in ${backdrop.seconds.toFixed(2)} s (target < 1 s), longest main-thread task ${backdrop.longestTaskMs.toFixed(0)} ms (target ≤ 50 ms)`);
if (Number(probed.nb_read_frames) !== expected) process.exit(1);
