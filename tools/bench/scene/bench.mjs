#!/usr/bin/env node
// Runs the scene editing bench page in Chromium and prints its figures. Every stage has a time
// limit: a run that cannot finish says where it stopped and fails instead of hanging.
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { profiled, withBenchPage } from '../pageServer.mjs';

// The desk ships React's production build; the development one checks and logs every render.
process.env.NODE_ENV ??= 'production';
const MOVES = Number(process.env.SCENE_BENCH_MOVES ?? 120);
const LIMIT_SECONDS = Number(process.env.SCENE_BENCH_TIMEOUT ?? 420);
const here = dirname(fileURLToPath(import.meta.url));

let stage = 'starting Chromium and the page server';
const started = Date.now();
const run = withBenchPage(here, {}, async (page) => {
  page.setDefaultTimeout(180_000);
  let deadline;
  const expired = new Promise((_, reject) => {
    deadline = setTimeout(() => reject(new Error(`timed out after ${LIMIT_SECONDS} s while ${stage}`)), LIMIT_SECONDS * 1000 - (Date.now() - started));
  });
  // Whatever is still waiting on the page when the time is up ends with the browser.
  const within = (promise) => Promise.race([promise, expired]);
  try {
    // The page server bundles the page's libraries as it first meets them and then reloads the
    // page, which can happen more than once on a cold start: a reload while preparing starts over.
    let prepared;
    for (let attempt = 1; !prepared; attempt += 1) {
      stage = 'loading the page';
      await within(page.waitForLoadState('networkidle'));
      await within(page.reload());
      await within(page.waitForLoadState('networkidle'));
      await within(page.waitForFunction(() => typeof window.sceneBench === 'object'));
      stage = 'building the 12 x 12 crowd and loading the mannequin';
      try {
        prepared = await within(page.evaluate(() => window.sceneBench.prepare()));
      } catch (error) {
        if (attempt >= 3 || !/context was destroyed|navigat/i.test(error.message)) throw error;
      }
    }
    const { member, pivot, members, startX } = prepared;
    // SCENE_BENCH_PROFILE=file.cpuprofile records a CPU profile of the click and the drag for DevTools.
    return await profiled(page, process.env.SCENE_BENCH_PROFILE, async () => {
      stage = 'selecting the crowd by clicking a member';
      const selection = await within(page.evaluate((at) => window.sceneBench.click(at), member));
      if (!selection.crowd) throw new Error('clicking a crowd member did not select its crowd');
      stage = `dragging the gizmo ${MOVES} times`;
      const dragged = await within(page.evaluate(({ at, moves }) => window.sceneBench.drag(at, moves), { at: pivot, moves: MOVES }));
      return { members, startX, clickMs: selection.ms, ...dragged };
    });
  } finally {
    clearTimeout(deadline);
  }
});

let result;
try {
  result = await run;
} catch (error) {
  console.error(`scene bench: no figure, ${error.message}`);
  process.exit(1);
}

const ms = (value) => `${value.toFixed(2)} ms`;
const s = result.perMove;
if (s.moves < MOVES || result.moved[0] === result.startX) {
  console.error(`scene bench: the drag did not move the crowd (${s.moves} moves recorded)`);
  process.exit(1);
}
const side = Math.sqrt(result.members);
console.log(`a ${side} x ${side} crowd on the whole desk page, one member clicked, the gizmo at the crowd pivot dragged`);
console.log(`JavaScript of the click that selects the crowd: ${ms(result.clickMs)}`);
console.log(`JavaScript per pointer move (target p95 < 8 ms): p50 ${ms(s.p50)}, p95 ${ms(s.p95)}, max ${ms(s.max)} over ${s.moves} moves`);
const e = result.perEdit;
console.log(`JavaScript per edit handed to the editor (once per drawn frame and on release; store, subscribers, panels): p50 ${ms(e.p50)}, p95 ${ms(e.p95)}, max ${ms(e.max)} over ${e.moves} edits`);
