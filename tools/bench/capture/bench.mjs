#!/usr/bin/env node
// Runs the capture bench page in Chromium and in the desktop window (the export; the backdrop build
// needs Chromium's long-task entries, which WebKit lacks) and prints its figures. Every stage has a time limit and
// the export reports its frames as it goes: a run that cannot finish says where it stopped and
// fails instead of hanging.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { profiled, serveBenchPage, withBenchPage } from '../pageServer.mjs';
import { withWindowPage } from './windowPage.mjs';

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

/** Prepares the page (`load` opens it and waits for the bench) and exports the timeline in it. */
async function exportIn(browser, page, load) {
  // The page server bundles the page's libraries as it first meets them and then reloads the
  // page, which can happen more than once on a cold start: a reload while preparing starts over.
  let prepared;
  for (let attempt = 1; !prepared; attempt += 1) {
    await stage(`${browser}: loading the page`, LIMITS.load, load);
    try {
      prepared = await stage(`${browser}: placing 20 characters and loading the mannequin`, LIMITS.prepare, () => page.evaluate((seconds) => window.captureBench.prepare(seconds), SECONDS));
    } catch (error) {
      if (attempt >= 3 || !/context|navigat|destroyed|unload/i.test(error.message)) throw error;
    }
  }
  const video = await stage(`${browser}: exporting the ${SECONDS}-second timeline`, LIMITS.export, async () => {
    await page.evaluate(() => window.captureBench.startExport());
    for (let reported = -1; ; ) {
      const progress = await page.evaluate(() => window.captureBench.progress());
      if (progress.finished) break;
      if (progress.done !== reported) say(`  ${progress.done} / ${progress.total} frames`);
      reported = progress.done;
      await sleep(5000);
    }
    return page.evaluate(() => window.captureBench.exportResult());
  });
  return { browser, characters: prepared.characters, video };
}

const inChromium = () =>
  withBenchPage(here, {}, async (page) => {
    page.setDefaultTimeout(0);
    const load = async () => {
      await page.waitForLoadState('networkidle');
      await page.reload();
      await page.waitForLoadState('networkidle');
      await page.waitForFunction(() => typeof window.captureBench === 'object');
    };
    // CAPTURE_BENCH_PROFILE=file.cpuprofile records a CPU profile of the export for DevTools.
    const exported = await profiled(page, process.env.CAPTURE_BENCH_PROFILE, () => exportIn('Chromium', page, load));
    const backdrop = await stage('building the backdrop picture in its worker', LIMITS.backdrop, () => page.evaluate(() => window.captureBench.backdrop()));
    return { exported, backdrop };
  });

async function inWindow() {
  const server = await serveBenchPage(here);
  try {
    return await withWindowPage(server.url, async (page) => {
      const load = async () => {
        await page.open();
        for (;;) {
          const ready = await page.evaluate(() => typeof window.captureBench === 'object').catch(() => false);
          if (ready) return;
          await sleep(500);
        }
      };
      return { exported: await exportIn('desktop window', page, load) };
    });
  } finally {
    await server.close();
  }
}

// CAPTURE_BENCH_IN picks the web views: both by default, the product's own window last.
const RUNNERS = { chromium: inChromium, window: inWindow };
const run = (async () => {
  const runs = [];
  for (const name of (process.env.CAPTURE_BENCH_IN ?? 'chromium,window').split(',')) {
    if (!RUNNERS[name]) throw new Error(`unknown web view ${name} (chromium or window)`);
    runs.push(await RUNNERS[name]());
  }
  return runs;
})();

let result;
try {
  result = await run;
} catch (error) {
  console.error(`capture bench: no figure, ${error.message}`);
  process.exit(1);
}

/** Counts the frames ffprobe finds in the exported file, with its size and codec. */
function probe(file64) {
  const scratch = mkdtempSync(join(tmpdir(), 'capture-bench-'));
  const file = join(scratch, 'export.mp4');
  writeFileSync(file, Buffer.from(file64, 'base64'));
  try {
    return JSON.parse(
      execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-select_streams', 'v:0', '-show_entries', 'stream=nb_read_frames,width,height,codec_name', '-of', 'json', file]),
    ).streams[0];
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

let allExact = true;
for (const { exported, backdrop } of result) {
  const { browser, video, characters } = exported;
  const probed = probe(video.file);
  const expected = Math.round(video.durationSeconds * 30);
  const framesInFile = Number(probed.nb_read_frames);
  allExact &&= framesInFile === expected;
  const ratio = video.seconds / video.durationSeconds;
  console.log(`${browser}: export of ${video.durationSeconds} s with ${characters} characters at ${probed.width} × ${probed.height} (${probed.codec_name})`);
  console.log(`  wall time ${video.seconds.toFixed(1)} s, ${ratio.toFixed(2)} × the video's length (target < 1)`);
  console.log(`  frames encoded ${video.framesEncoded}, frames in the file ${framesInFile}, duration × 30 = ${expected}: ${framesInFile === expected ? 'equal' : 'DIFFERENT'}`);
  if (!backdrop) continue;
  console.log(`${browser}: backdrop picture ${backdrop.width} × ${backdrop.height} from a 4096 × 2304 image`);
  console.log(
    `  built in ${backdrop.seconds.toFixed(2)} s (target < 1 s), longest main-thread task ${backdrop.longestTaskMs.toFixed(0)} ms (target ≤ 50 ms; ${backdrop.longTasks} long tasks)`,
  );
}
// Software rendering shares the machine's cores: the figures mean little without its load.
console.log(`load average at the end: ${loadavg().map((value) => value.toFixed(2)).join(', ')}`);
if (!allExact) process.exit(1);
