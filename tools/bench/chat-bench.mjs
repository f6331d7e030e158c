// The chat page in Chromium against the real service and the fake provider.
//   per piece: with 20 stored sessions of 200 messages each, an answer of
//              about 9,600 characters in pieces of 16; the page's main-thread CPU time
//              (DevTools' ThreadTime) is sampled as the pieces arrive, the
//              cost of the sampling itself (measured on the idle page at the
//              same pace) is taken off, and the rest is divided by the pieces
//              that arrived: over the whole answer, over its second fifth and
//              over its last fifth (flat means the two are alike although
//              the answer is four times as long in the latter);
//   writes:    how often the stored session list was written meanwhile;
//   scrolling: a session of 500 messages scrolled from top to end, a step
//              per frame: frame intervals and the longest one.
import { call, clickNav, median, openPage, runCleanups, signIn, sleep, startChromium, startServiceWithProvider } from './browserBench.mjs';

const PIECE_CHARS = 16;
const PIECE_DELAY_MS = Number(process.env.CHAT_BENCH_PIECE_DELAY_MS ?? 15);
const SAMPLE_EVERY_MS = 100;
const CHAT_MODEL = 'gpt-4o-mini';

const QUESTION = '把一个失忆女刑警追查旧案的想法写成第一集，要有三场戏和一个结尾钩子。';
const ANSWER_LINES = [
  '第一场 雨夜 旧邮局门口（外景）',
  '林岚撑着黑伞站在积水里，手里捏着一封三十年前寄出、今天才送到的信。信封上的收件人是她自己，笔迹却属于已经去世的父亲。',
  '第二场 市局档案室（内景）',
  '她翻出当年的卷宗，发现关键证词的签名页被人换过；值班的老档案员看见她时，手里的茶杯掉在地上。',
  '第三场 天台（外景，黎明）',
  '搭档周野追上来，说卷宗里那个“已结案”的嫌疑人昨天刚刚出狱。林岚这才想起：失忆前的最后一天，她去见过这个人。',
];

/** A long answer shaped like a real one: scenes of a few paragraphs, about 9,600 characters. */
const LONG_ANSWER = Array.from({ length: 48 }, (_, scene) => [`第${scene + 1}场`, ...ANSWER_LINES.slice(1)].join('\n')).join('\n\n');
const PIECES = Math.ceil(LONG_ANSWER.length / PIECE_CHARS);

/** A stored session list: `sessions` sessions of `messages` entries each, after the welcome entry. */
function storedSessions(sessions, messages) {
  return JSON.stringify(
    Array.from({ length: sessions }, (_, s) => ({
      id: `bench-session-${s}`,
      title: `第 ${s + 1} 集 旧案重启`,
      updatedAt: new Date(Date.UTC(2026, 0, 1, 8, s)).toISOString(),
      messages: Array.from({ length: messages }, (_, m) =>
        m % 2 === 0
          ? { id: `s${s}-m${m}`, role: 'user', text: `${QUESTION}（第 ${m / 2 + 1} 轮）` }
          : { id: `s${s}-m${m}`, role: 'assistant', text: ANSWER_LINES.slice(0, 2 + (m % 5)).join('\n') },
      ),
    })),
  );
}

async function main() {
  const { provider, origin } = await startServiceWithProvider('chat-bench');
  const { token, user } = await call(origin, '', 'POST', '/api/auth/register', { name: 'bench', email: 'chat-bench@example.com', password: 'password123' });
  await call(origin, token, 'PUT', '/api/provider/models', {
    apiKey: 'sk-bench', chatModel: CHAT_MODEL, imageModel: '', videoModel: '', chatModels: [CHAT_MODEL], imageModels: [], videoModels: [],
  });
  const sessionsKey = `tovani-chat-sessions-v2:${user.id}`;
  const browser = await openPage(await startChromium('chat-bench'));
  const { evaluate, until, cpuTime } = browser;
  const openChat = async () => {
    await evaluate(clickNav('AI 对话'));
    await until(`!!document.querySelector('.chat-composer textarea')`);
  };

  await signIn(browser, origin, token, { [sessionsKey]: storedSessions(20, 200) });
  // Every write of the stored sessions is counted, nothing else about it changes.
  await evaluate(`(() => {
    const setItem = Storage.prototype.setItem;
    window.benchWrites = 0;
    Storage.prototype.setItem = function (key, value) {
      if (key === ${JSON.stringify(sessionsKey)}) window.benchWrites += 1;
      return setItem.call(this, key, value);
    };
  })()`);
  await openChat();
  const storedBytes = await evaluate(`localStorage.getItem(${JSON.stringify(sessionsKey)}).length`);

  // What sampling costs the page by itself: the same probe at the same pace, no answer running.
  const probe = `(() => {
    const answers = document.querySelectorAll('.chat-message.assistant:not(.thinking) .chat-text');
    const text = answers[answers.length - 1]?.textContent ?? '';
    return { pieces: Math.ceil(text.length / ${PIECE_CHARS}), busy: !!document.querySelector('[aria-label="停止生成"]'), at: performance.now() };
  })()`;
  const sample = async () => ({ ...(await evaluate(probe)), cpu: await cpuTime() });
  const idleRates = [];
  for (let round = 0; round < 5; round += 1) {
    const first = await sample();
    for (let step = 0; step < 20; step += 1) {
      await sleep(SAMPLE_EVERY_MS);
      await sample();
    }
    const last = await sample();
    idleRates.push((last.cpu - first.cpu) / (last.at - first.at));
  }
  const idleRate = median(idleRates);

  await call(provider, '', 'POST', '/__control/chat', { replies: [LONG_ANSWER] });
  await call(provider, '', 'POST', '/__control/stream', { pieceChars: PIECE_CHARS, pieceDelayMs: PIECE_DELAY_MS });
  await evaluate(`(() => {
    const field = document.querySelector('.chat-composer textarea');
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, ${JSON.stringify(QUESTION)});
    field.dispatchEvent(new Event('input', { bubbles: true }));
  })()`);
  await until(`!document.querySelector('[aria-label="发送消息"]').disabled`);
  const writesBefore = await evaluate('window.benchWrites');
  await evaluate(`document.querySelector('[aria-label="发送消息"]').click()`);
  const samples = [];
  for (;;) {
    const now = await sample();
    samples.push(now);
    if (!now.busy && now.pieces >= PIECES) break;
    if (samples.length > 50 + (PIECES * PIECE_DELAY_MS * 4) / SAMPLE_EVERY_MS) throw new Error(`the answer did not finish: ${JSON.stringify(now)}`);
    await sleep(SAMPLE_EVERY_MS);
  }
  const writes = (await evaluate('window.benchWrites')) - writesBefore;
  const answerChars = await evaluate(`document.querySelectorAll('.chat-message.assistant .chat-text')[document.querySelectorAll('.chat-message.assistant .chat-text').length - 1].textContent.length`);

  const firstAt = (pieces) => samples.find((entry) => entry.pieces >= pieces);
  const perPiece = (from, to) => (to.cpu - from.cpu - idleRate * (to.at - from.at)) / (to.pieces - from.pieces);
  const streamStart = firstAt(1);
  const streamEnd = samples.at(-1);
  const second = perPiece(firstAt(PIECES * 0.2), firstAt(PIECES * 0.4));
  const last = perPiece(firstAt(PIECES * 0.8), streamEnd);
  const whole = perPiece({ ...streamStart, pieces: 0 }, streamEnd);
  const seconds = (streamEnd.at - streamStart.at) / 1000;

  const row = (label, value, extra = '') => console.log(`${label.padEnd(78)} ${value.toFixed(2).padStart(8)}   ${extra}`);
  console.log(`Chat benchmark: 20 stored sessions of 200 messages (${(storedBytes / 1024).toFixed(0)} K characters stored), Chromium 1440 × 900`);
  console.log(`an answer of ${PIECES} streamed pieces, one every ${PIECE_DELAY_MS} ms (${answerChars} characters, ${seconds.toFixed(1)} s)`);
  row('main-thread CPU per streamed piece, whole answer (ms)', whole, 'target: < 4');
  row('  while the answer is at its second fifth (ms per piece)', second);
  row('  while the answer is at its last fifth (ms per piece)', last, `flat: last / second = ${(last / second).toFixed(2)}`);
  row('  sampling itself, taken off the above (ms of CPU per second)', idleRate * 1000);
  row('writes of the stored sessions during the answer (per second)', writes / seconds, `${writes} writes in all`);

  // A session of 500 messages, scrolled from the top to its end a step per frame.
  const scrollSession = storedSessions(1, 500);
  // Off the chat page first, so that its last write cannot follow this one.
  await evaluate(clickNav('项目空间'));
  await until(`!document.querySelector('.chat-composer')`);
  await evaluate(`localStorage.setItem(${JSON.stringify(sessionsKey)}, ${JSON.stringify(scrollSession)})`);
  await browser.page('Page.reload');
  await until(`!!document.querySelector('.profile')`);
  await openChat();
  await until(`document.querySelectorAll('.chat-message').length === 500`);
  await sleep(500);
  const scroll = await evaluate(`new Promise((resolve) => {
    const box = document.querySelector('.chat-stream');
    box.scrollTop = 0;
    const step = Math.ceil((box.scrollHeight - box.clientHeight) / 240);
    const frames = [];
    let previous;
    const next = (time) => {
      if (previous !== undefined) frames.push(time - previous);
      previous = time;
      if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) return resolve({ frames, height: box.scrollHeight });
      box.scrollTop += step;
      requestAnimationFrame(next);
    };
    requestAnimationFrame(next);
  })`);
  const sorted = [...scroll.frames].sort((a, b) => a - b);
  const p95 = sorted[Math.floor(sorted.length * 0.95)];

  row('scrolling 500 messages: median frame interval (ms)', median(scroll.frames), `${scroll.frames.length} frames, ${scroll.height} px`);
  row('scrolling 500 messages: 95th percentile frame interval (ms)', p95);
  row('scrolling 500 messages: longest frame interval (ms)', sorted.at(-1));
}

try {
  await main();
} finally {
  await runCleanups();
}
