// Where the slow frames of a canvas run go, for `canvas-bench.sh --profile`.
// A frame time is mostly the main thread's longest task, so only tasks longer
// than a frame are looked at: their renderer trace events by self time, the
// JavaScript functions sampled inside them, and the longest few one by one.
// Names are only readable on pages built without minifying (the script does that).
// With CANVAS_TRACE_PREFIX set, each run's raw trace is also written to
// <prefix><run>.json, to be opened in a trace viewer.
import { writeFileSync } from 'node:fs';

const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'blink.user_timing'];
const LONG_TASK_MS = 16.7;
const TOP = 14;

function mainThread(events) {
  // The tracer sees every renderer: the page's is the one that ran the most animation frames.
  const mains = events.filter((event) => event.name === 'thread_name' && event.args?.name === 'CrRendererMain');
  const frames = (thread) =>
    events.filter((event) => event.name === 'FireAnimationFrame' && event.pid === thread.pid && event.tid === thread.tid).length;
  return mains.map((thread) => ({ thread, count: frames(thread) })).sort((a, b) => b.count - a.count)[0]?.thread;
}

/** The main thread's tasks as trees of complete events, in time order. */
function taskTrees(events) {
  const main = mainThread(events);
  if (!main) return [];
  const onMain = events
    .filter((event) => event.ph === 'X' && event.pid === main.pid && event.tid === main.tid && event.dur !== undefined)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const roots = [];
  const open = [];
  for (const event of onMain) {
    while (open.length && open.at(-1).event.ts + open.at(-1).event.dur <= event.ts) open.pop();
    const node = { event, children: [] };
    if (open.length) open.at(-1).children.push(node);
    else roots.push(node);
    open.push(node);
  }
  return roots;
}

/** Self time (ms) per event name under one task. */
function addSelfTimes(node, into) {
  const childTime = node.children.reduce((sum, child) => sum + child.event.dur, 0);
  const self = (node.event.dur - childTime) / 1000;
  const name = node.event.name === 'FunctionCall' && node.event.args?.data?.functionName ? `FunctionCall ${node.event.args.data.functionName}` : node.event.name;
  into.set(name, (into.get(name) ?? 0) + self);
  for (const child of node.children) addSelfTimes(child, into);
  return into;
}

/**
 * Time (ms) per JavaScript function for the samples taken inside `windows`
 * ([start, end] in µs): by self time, and charged to the nearest caller in the
 * page's own code (not React's), which tells whose work it was.
 */
function sampledTimes(profile, windows, ownFile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const label = ({ callFrame: frame }) => `${frame.functionName || '(anonymous)'}  ${frame.url.split('/').pop() || '(native)'}:${frame.lineNumber + 1}`;
  const self = new Map();
  const own = new Map();
  const add = (map, key, ms) => map.set(key, (map.get(key) ?? 0) + ms);
  let at = profile.startTime;
  let w = 0;
  profile.samples.forEach((id, index) => {
    const delta = profile.timeDeltas[index] ?? 0;
    at += delta;
    while (w < windows.length && windows[w][1] < at) w += 1;
    if (w >= windows.length || windows[w][0] > at) return;
    const node = byId.get(id);
    add(self, label(node), delta / 1000);
    for (let up = node; up; up = byId.get(parent.get(up.id))) {
      if (ownFile.test(up.callFrame.url)) {
        add(own, label(up), delta / 1000);
        break;
      }
    }
  });
  return { self, own };
}

function printTop(title, times, count) {
  console.log(title);
  const rows = [...times].filter(([, ms]) => ms > 0).sort((a, b) => b[1] - a[1]).slice(0, TOP);
  for (const [name, ms] of rows) console.log(`  ${(ms / count).toFixed(2).padStart(8)} ms/task  ${name}`);
}

/** What one long task did, in one line: its biggest parts by self time. */
function describe(task) {
  const parts = [...addSelfTimes(task, new Map())].sort((a, b) => b[1] - a[1]).slice(0, 5);
  return parts.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(', ');
}

/** Runs `work` under the tracer (`ownFile` matches the page's own script files) and the sampling profiler and prints where its long tasks went. */
export async function profileLongTasks(browser, page, label, ownFile, work) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  await cdp.send('Profiler.start');
  const result = await work();
  const { profile } = await cdp.send('Profiler.stop');
  const trace = JSON.parse((await browser.stopTracing()).toString());
  if (process.env.CANVAS_TRACE_PREFIX) writeFileSync(`${process.env.CANVAS_TRACE_PREFIX}${label.replace(/\W+/g, '-')}.json`, JSON.stringify(trace));
  await cdp.detach();
  const tasks = taskTrees(trace.traceEvents ?? trace);
  const long = tasks.filter((task) => task.event.dur / 1000 > LONG_TASK_MS);
  const total = (list) => list.reduce((sum, task) => sum + task.event.dur / 1000, 0);
  console.log(`---- ${label}: ${JSON.stringify(result)} ----`);
  console.log(`main thread: ${tasks.length} tasks, ${total(tasks).toFixed(0)} ms; ${long.length} over ${LONG_TASK_MS} ms, ${total(long).toFixed(0)} ms`);
  if (!long.length) return result;
  const self = new Map();
  for (const task of long) addSelfTimes(task, self);
  printTop('long tasks by trace event, self time', self, long.length);
  const windows = long.map((task) => [task.event.ts, task.event.ts + task.event.dur]);
  const { self: jsSelf, own } = sampledTimes(profile, windows, ownFile);
  printTop('JavaScript sampled in long tasks, self time', jsSelf, long.length);
  printTop("the same, charged to the page's own nearest function", own, long.length);
  console.log('longest tasks:');
  for (const task of [...long].sort((a, b) => b.event.dur - a.event.dur).slice(0, 8)) {
    console.log(`  ${(task.event.dur / 1000).toFixed(1).padStart(6)} ms: ${describe(task)}`);
  }
  return result;
}
