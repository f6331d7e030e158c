import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ChapterSaveQueue, type SaveEvent } from './chapterSaveQueue';
import type { ChapterFields } from './unsavedFields';

interface Sent {
  chapterId: string;
  fields: ChapterFields;
  succeed(): Promise<void>;
  fail(error?: unknown): Promise<void>;
}

const GONE = new Error('章节不存在');

function setUp() {
  const sent: Sent[] = [];
  const remembered: Record<string, ChapterFields>[] = [];
  const events: SaveEvent['state'][] = [];
  const queue = new ChapterSaveQueue({
    send: (chapterId, fields) =>
      new Promise((resolve, reject) => {
        // Settling flushes the promise callbacks the queue hangs on the send.
        const settle = async (act: () => void) => {
          act();
          await vi.advanceTimersByTimeAsync(0);
        };
        sent.push({ chapterId, fields, succeed: () => settle(() => resolve(undefined)), fail: (error = new Error('断网')) => settle(() => reject(error)) });
      }),
    isGone: (error) => error === GONE,
    remember: (_projectId, unsaved) => remembered.push(unsaved),
    setTimer: (run, ms) => setTimeout(run, ms),
    clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
  });
  queue.subscribe((event) => events.push(event.state));
  return { queue, sent, remembered, events };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('chapter saves', () => {
  it('sends the changes of one pause as one save, and chapters separately', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { title: '新题' });
    await vi.advanceTimersByTimeAsync(200);
    queue.change('p', 'a', { content: '正文' });
    queue.change('p', 'b', { content: '乙' });
    await vi.advanceTimersByTimeAsync(349);
    expect(sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent.map(({ chapterId, fields }) => [chapterId, fields])).toEqual([
      ['a', { title: '新题', content: '正文' }],
      ['b', { content: '乙' }],
    ]);
  });

  it('never lets a later save of a chapter overtake the one on its way', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { content: '一' });
    await vi.advanceTimersByTimeAsync(350);
    queue.change('p', 'a', { content: '一二' });
    await vi.advanceTimersByTimeAsync(1000);
    expect(sent).toHaveLength(1);
    await sent[0].succeed();
    expect(sent.map((save) => save.fields)).toEqual([{ content: '一' }, { content: '一二' }]);
  });

  it('tries a failed save again with the changes made since, until it succeeds', async () => {
    const { queue, sent, events } = setUp();
    queue.change('p', 'a', { title: '题', content: '一' });
    await vi.advanceTimersByTimeAsync(350);
    await sent[0].fail();
    expect(queue.hasFailures()).toBe(true);
    expect(queue.unsaved().get('a')).toEqual({ title: '题', content: '一' });

    await vi.advanceTimersByTimeAsync(1999);
    expect(sent).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await sent[1].fail();
    queue.change('p', 'a', { content: '一二' });
    await vi.advanceTimersByTimeAsync(350);
    expect(sent[2].fields).toEqual({ title: '题', content: '一二' });
    await sent[2].succeed();
    expect(queue.hasFailures()).toBe(false);
    expect(queue.unsaved().size).toBe(0);
    expect(events.slice(-2)).toEqual(['waiting', 'saved']);
  });

  it('waits longer after each failure', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { content: '一' });
    await vi.advanceTimersByTimeAsync(350);
    await sent[0].fail();
    await vi.advanceTimersByTimeAsync(2000);
    await sent[1].fail();
    await vi.advanceTimersByTimeAsync(3999);
    expect(sent).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toHaveLength(3);
  });

  it('drops the changes of a chapter the service no longer has', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { content: '一' });
    const settled = expect(queue.settle('a')).rejects.toBe(GONE);
    await sent[0].fail(GONE);
    await settled;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent).toHaveLength(1);
    expect(queue.unsaved().size).toBe(0);
  });

  it('settles a chapter at once: everything typed is stored before it resolves', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { content: '一' });
    let stored = false;
    const settled = queue.settle('a').then(() => (stored = true));
    expect(sent).toHaveLength(1);
    queue.change('p', 'a', { content: '一二' });
    await sent[0].succeed();
    expect(stored).toBe(false);
    await sent[1].succeed();
    await settled;
    expect(stored).toBe(true);
    await expect(queue.settle('nothing-waiting')).resolves.toBeUndefined();
  });

  it('rejects a settle when the save fails, and keeps trying in the background', async () => {
    const { queue, sent } = setUp();
    queue.change('p', 'a', { content: '一' });
    const settled = expect(queue.settle('a')).rejects.toThrow('服务器内部错误');
    await sent[0].fail(new Error('服务器内部错误'));
    await settled;
    await vi.advanceTimersByTimeAsync(2000);
    expect(sent).toHaveLength(2);
  });

  it('remembers every unsaved change of the project until the service has it', async () => {
    const { queue, sent, remembered } = setUp();
    queue.change('p', 'a', { content: '一' });
    queue.change('q', 'b', { content: '别的项目' });
    expect(remembered.at(-2)).toEqual({ a: { content: '一' } });
    queue.flushAll();
    queue.change('p', 'a', { title: '题' });
    expect(queue.unsaved('p')).toEqual(new Map([['a', { content: '一', title: '题' }]]));
    await sent[0].succeed();
    expect(remembered.at(-1)).toEqual({ a: { title: '题' } });
    await vi.advanceTimersByTimeAsync(350);
    await sent[2].succeed();
    expect(remembered.at(-1)).toEqual({});
  });
});
