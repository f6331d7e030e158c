// Where a typing run's main-thread time goes, for `writer-bench.sh --profile`:
// the renderer's trace events by self time (style, layout, paint, script,
// garbage collection…) and the page's JavaScript functions by self time, both
// per keystroke. Names are only readable on pages built without minifying
// (`npx vite build --minify false --outDir DIR`, then `--web-root DIR`).

const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8'].join(',');
const TOP = 18;

/**
 * The renderer main thread's trace events: self time per event name, and the
 * thread's own CPU time in top-level tasks (which, unlike wall time, a busy
 * machine does not inflate), both in ms.
 */
function traceTimes(events) {
  // The tracer sees every renderer: the one typed into dispatched the most events.
  const mains = events.filter((event) => event.name === 'thread_name' && event.args?.name === 'CrRendererMain');
  const dispatched = (thread) => events.filter((event) => event.name === 'EventDispatch' && event.pid === thread.pid && event.tid === thread.tid).length;
  const main = mains.map((thread) => ({ thread, count: dispatched(thread) })).sort((a, b) => b.count - a.count)[0]?.thread;
  const onMain = events
    .filter((event) => event.ph === 'X' && main && event.pid === main.pid && event.tid === main.tid && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const open = [];
  let cpu = 0;
  for (const event of onMain) {
    while (open.length && open.at(-1).ts + open.at(-1).dur <= event.ts) open.pop();
    const parent = open.at(-1);
    if (parent) self.set(parent.name, (self.get(parent.name) ?? 0) - event.dur / 1000);
    else cpu += (event.tdur ?? event.dur) / 1000;
    self.set(event.name, (self.get(event.name) ?? 0) + event.dur / 1000);
    open.push(event);
  }
  return { self, cpu };
}

/** Self time per JavaScript function (name and place) of a CPU profile, in ms. */
function profileSelfTimes(profile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  profile.samples.forEach((id, index) => {
    const frame = byId.get(id).callFrame;
    const file = frame.url.split('/').pop() || '(native)';
    const key = `${frame.functionName || '(anonymous)'}  ${file}:${frame.lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[index] ?? 0) / 1000);
  });
  return self;
}

function printTop(title, times, keys) {
  console.log(title);
  const rows = [...times].filter(([, ms]) => ms > 0).sort((a, b) => b[1] - a[1]).slice(0, TOP);
  for (const [name, ms] of rows) console.log(`  ${(ms / keys).toFixed(3).padStart(8)} ms/key  ${name}`);
}

/** Runs `typing` (which returns the samples it took) under the tracer and the sampling profiler; prints both. */
export async function profiled(browser, page, label, typing) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await browser.startTracing(page, { categories: TRACE_CATEGORIES.split(',') });
  await cdp.send('Profiler.start');
  const samples = await typing();
  const { profile } = await cdp.send('Profiler.stop');
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const keys = Math.max(1, samples.length);
  console.log(`---- profile: ${label}, ${keys} keys ----`);
  const { self, cpu } = traceTimes(trace.traceEvents ?? trace);
  console.log(`main thread CPU time in tasks: ${(cpu / keys).toFixed(2)} ms/key`);
  printTop('main thread by trace event, self time', self, keys);
  printTop('JavaScript by function, self time', profileSelfTimes(profile), keys);
  await cdp.detach();
  return samples;
}
