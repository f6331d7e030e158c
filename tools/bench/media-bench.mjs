// Seeds 500 image tasks through the service (most of them failed by the fake
// provider on purpose, the rest completed with real pictures), then measures
// the image page in Chromium:
//   first render: from the click on the page's navigation entry to the frame
//                 after the history shows its 500 tasks (median of 5);
//   refresh:      main-thread CPU time (DevTools' ThreadTime) in a window of
//                 1.4 s around one task-list refresh whose answer is unchanged,
//                 less the same in a window between two refreshes (medians of
//                 8); beside it, a bare fetch of the same list for comparison.
import { call, clickNav, median, openPage, runCleanups, signIn, sleep, startChromium, startServiceWithProvider } from './browserBench.mjs';

const TASKS = 500;
const COMPLETED = 40;
const WINDOW_MS = 1400;

async function seed(origin, provider) {
  const { token } = await call(origin, '', 'POST', '/api/auth/register', { name: 'bench', email: 'media-bench@example.com', password: 'password123' });
  await call(origin, token, 'PUT', '/api/provider/models', {
    apiKey: 'sk-bench', chatModel: '', imageModel: 'gpt-image-1', videoModel: '', chatModels: [], imageModels: ['gpt-image-1'], videoModels: [],
  });
  await call(provider, '', 'POST', '/__control/fail', {
    rules: [{ path: '/images/generations', status: 400, message: '内容不符合要求', skip: COMPLETED, times: TASKS - COMPLETED }],
  });
  for (let index = 0; index < TASKS; index += 1) {
    await call(origin, token, 'POST', '/api/ai/image', { prompt: `第 ${index + 1} 个分镜：雨夜的东方未来都市，年轻女记者站在旧邮局门口`, ratio: '1:1' });
  }
  for (;;) {
    const { data } = await call(origin, token, 'GET', '/api/tasks');
    if (data.every((task) => ['completed', 'failed', 'cancelled'].includes(task.status))) return { token, listed: data.length };
    await sleep(500);
  }
}

async function main() {
  const { provider, origin } = await startServiceWithProvider('media-bench');
  const { token, listed } = await seed(origin, provider);
  const browser = await openPage(await startChromium('media-bench'));
  const { evaluate, until, cpuTime } = browser;
  await signIn(browser, origin, token);

  const firstRenders = [];
  for (let run = 0; run < 5; run += 1) {
    await evaluate(clickNav('项目空间'));
    await until(`!document.querySelector('.history-row')`);
    firstRenders.push(
      await evaluate(`new Promise((resolve) => {
        const started = performance.now();
        ${clickNav('图片生成')};
        const check = () => {
          if (document.querySelector('.history-panel .lab-count')?.textContent === '${listed} 条' && document.querySelector('.history-row')) {
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started)));
          } else {
            requestAnimationFrame(check);
          }
        };
        check();
      })`),
    );
  }

  // Refreshes come every four seconds from the page's own timer; their
  // resource timing entries tell when the next one is due and whether a
  // window held exactly one of them, fully answered.
  const refreshTimes = `performance.getEntriesByType('resource').filter((entry) => new URL(entry.name).pathname === '/api/tasks')`;
  // Each refresh window is matched by a quiet one on the same page between
  // two refreshes, so what measuring itself costs is counted in both.
  const measureWindow = async (startAt) => {
    const { last, now } = await evaluate(`(() => { const all = ${refreshTimes}; return { last: all.at(-1)?.startTime ?? 0, now: performance.now() }; })()`);
    await sleep(last + startAt - now);
    const opened = await evaluate('performance.now()');
    const before = await cpuTime();
    await sleep(WINDOW_MS);
    const cpu = (await cpuTime()) - before;
    const closed = await evaluate('performance.now()');
    const inside = await evaluate(`${refreshTimes}.filter((entry) => entry.startTime > ${opened} && entry.startTime < ${closed}).length`);
    const answered = await evaluate(`${refreshTimes}.filter((entry) => entry.startTime > ${opened} && entry.responseEnd < ${closed}).length`);
    return { cpu, inside, answered };
  };
  const cycles = [];
  const quiet = [];
  while (cycles.length < 8 || quiet.length < 8) {
    const around = await measureWindow(4000 - 300);
    if (around.inside === 1 && around.answered === 1) cycles.push(around.cpu);
    const between = await measureWindow(1000);
    if (between.inside === 0) quiet.push(between.cpu);
  }

  // What the browser alone spends fetching the same list, with nothing done with it.
  const fetches = [];
  for (let run = 0; run < 8; run += 1) {
    const before = await cpuTime();
    await evaluate(`fetch('/api/tasks', { headers: { Authorization: 'Bearer ${token}' } }).then((response) => response.text()).then(() => true)`);
    fetches.push((await cpuTime()) - before);
  }

  const row = (label, value, extra = '') => console.log(`${label.padEnd(84)} ${value.toFixed(1).padStart(7)}   ${extra}`);
  console.log(`Media lab benchmark: image page, ${listed} tasks in the history (${COMPLETED} with pictures), Chromium 1440 × 900`);
  row('first render of the page (ms, median of 5)', median(firstRenders), `runs: ${firstRenders.map((value) => value.toFixed(0)).join(', ')}`);
  row('main-thread CPU in a 1.4 s window with one unchanged refresh (ms, median of 8)', median(cycles), `largest: ${Math.max(...cycles).toFixed(1)}`);
  row('main-thread CPU in a 1.4 s window between two refreshes (ms, median of 8)', median(quiet), `largest: ${Math.max(...quiet).toFixed(1)}`);
  row('one unchanged refresh, the difference (ms)', median(cycles) - median(quiet), 'target: < 16');
  row('  for comparison: a bare fetch of the same list, read as text (ms, median of 8)', median(fetches));
}

try {
  await main();
} finally {
  await runCleanups();
}
