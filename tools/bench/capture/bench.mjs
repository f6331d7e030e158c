#!/usr/bin/env node
// Runs the capture bench page in Chromium and prints its figures. Every stage has a time limit and
// the export reports its frames as it goes: a run that cannot finish says where it stopped and
// fails instead of hanging.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { profiled, withBenchPage } from '../pageServer.mjs';

// The desk ships React's production build; the development one checks and logs every render.
process.env.NODE_ENV ??= 'production';
const limit = (name, seconds) => Number(process.env[name] ?? seconds) * 1000;
const LIMITS = {
  load: limit('CAPTURE_BENCH_LOAD_TIMEOUT', 240),
  prepare: limit('CAPTURE_BENCH_PREPARE_TIMEOUT', 180),
  export: limit('CAPTURE_BENCH_EXPORT_TIMEOUT', 1500),
  backdrop: limit('CAPTURE_BENCH_BACKDROP_TIMEOUT', 60),
};
const SECONDS = Number(process.env.CAPTURE_BENCH_SECONDS ?? 10);
const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const clock = Date.now();
const say = (text) => console.log(`[${((Date.now() - clock) / 1000).toFixed(0).padStart(4)} s] ${text}`);

/** Runs one stage; past its limit the stage's name ends the run (the browser closes with it). */
async function stage(name, ms, work) {
  say(name);
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms / 1000} s while ${name}`)), ms);
  });
  try {
    return await Promise.race([work(), expired]);
  } finally {
    clearTimeout(timer);
  }
}

const run = withBenchPage(here, {}, async (page) => {
  page.setDefaultTimeout(0);
  // The page server bundles the page's libraries as it first meets them and then reloads the
  // page, which can happen more than once on a cold start: a reload while preparing starts over.
  let prepared;
  for (let attempt = 1; !prepared; attempt += 1) {
    await stage('loading the page', LIMITS.load, async () => {
      await page.waitForLoadState('networkidle');
      await page.reload();
      await page.waitForLoadState('networkidle');
      await page.waitForFunction(() => typeof window.captureBench === 'object');
    });
    try {
      prepared = await stage('placing 20 characters and loading the mannequin', LIMITS.prepare, () => page.evaluate((seconds) => window.captureBench.prepare(seconds), SECONDS));
    } catch (error) {
      if (attempt >= 3 || !/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
  // CAPTURE_BENCH_PROFILE=file.cpuprofile records a CPU profile of the export for DevTools.
  const video = await profiled(page, process.env.CAPTURE_BENCH_PROFILE, () =>
    stage(`exporting the ${SECONDS}-second timeline`, LIMITS.export, async () => {
      await page.evaluate(() => window.captureBench.startExport());
      for (let reported = -1; ; ) {
        const progress = await page.evaluate(() => window.captureBench.progress());
        if (progress.finished) break;
        if (progress.done !== reported) say(`  ${progress.done} / ${progress.total} frames`);
        reported = progress.done;
        await sleep(5000);
      }
      return page.evaluate(() => window.captureBench.exportResult());
    }),
  );
  const backdrop = await stage('building the backdrop picture in its worker', LIMITS.backdrop, () => page.evaluate(() => window.captureBench.backdrop()));
  return { characters: prepared.characters, video, backdrop };
});

let result;
try {
  result = await run;
} catch (error) {
  console.error(`capture bench: no figure, ${error.message}`);
  process.exit(1);
}

const scratch = mkdtempSync(join(tmpdir(), 'capture-bench-'));
const file = join(scratch, 'export.mp4');
writeFileSync(file, Buffer.from(result.video.file, 'base64'));
let probed;
try {
  probed = JSON.parse(
    execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0', '-show_entries', 'stream=nb_read_frames,width,height,codec_name', '-of', 'json', file]),
  ).streams[0];
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

const { video, backdrop } = result;
const expected = Math.round(video.durationSeconds * 30);
const framesInFile = Number(probed.nb_read_frames);
const ratio = video.seconds / video.durationSeconds;
console.log(`export of ${video.durationSeconds} s with ${result.characters} characters at ${probed.width} × ${probed.height} (${probed.codec_name})`);
console.log(`  wall time ${video.seconds.toFixed(1)} s, ${ratio.toFixed(2)} × the video's length (target < 1)`);
console.log(`  frames encoded ${video.framesEncoded}, frames in the file ${framesInFile}, duration × 30 = ${expected}: ${framesInFile === expected ? 'equal' : 'DIFFERENT'}`);
console.log(`backdrop picture ${backdrop.width} × ${backdrop.height} from a 4096 × 2304 image`);
console.log(
  `  built in ${backdrop.seconds.toFixed(2)} s (target < 1 s), longest main-thread task ${backdrop.longestTaskMs.toFixed(0)} ms (target ≤ 50 ms; ${backdrop.longTasks} long tasks)`,
);
// Software rendering shares the machine's cores: the figures mean little without its load.
console.log(`load average at the end: ${loadavg().map((value) => value.toFixed(2)).join(', ')}`);
if (framesInFile !== expected) process.exit(1);
