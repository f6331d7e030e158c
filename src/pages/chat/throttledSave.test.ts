import { describe, expect, test } from 'vitest';
import { throttledSave } from './throttledSave';

// A hand-driven clock and timer, so that the test says exactly when time passes.
function harness(refuse: (value: number) => boolean = () => false) {
  let now = 0;
  let timer: { at: number; run: () => void } | null = null;
  const written: Array<[number, number]> = [];
  const outcomes: unknown[] = [];
  const saver = throttledSave<number>({
    write: (value) => {
      if (refuse(value)) throw new Error(`refused ${value}`);
      written.push([now, value]);
    },
    onOutcome: (failure) => outcomes.push(failure),
    intervalMs: 250,
    now: () => now,
    setTimer: (run, ms) => (timer = { at: now + ms, run }),
    clearTimer: () => (timer = null),
  });
  const advance = (ms: number) => {
    now += ms;
    if (timer && timer.at <= now) {
      const { run } = timer;
      timer = null;
      run();
    }
  };
  return { saver, written, outcomes, advance };
}

describe('throttledSave', () => {
  test('writes the first value at once, then only the latest once per interval', () => {
    const { saver, written, advance } = harness();
    for (let piece = 1; piece <= 100; piece += 1) {
      saver.save(piece);
      advance(10);
    }
    // 1000 ms of pieces every 10 ms: four or five writes, the last one the newest value
    expect(written[0]).toEqual([0, 1]);
    expect(written.length).toBeLessThanOrEqual(5);
    for (let index = 1; index < written.length; index += 1) expect(written[index][0] - written[index - 1][0]).toBeGreaterThanOrEqual(250);
    advance(250);
    expect(written.at(-1)![1]).toBe(100);
  });

  test('flush writes a waiting value at once and nothing when none waits', () => {
    const { saver, written, advance } = harness();
    saver.save(1);
    saver.save(2);
    saver.flush();
    expect(written.map(([, value]) => value)).toEqual([1, 2]);
    saver.flush();
    advance(1000);
    expect(written).toHaveLength(2);
  });

  test('a refused write is reported, and the next value is tried again', () => {
    const { saver, written, outcomes, advance } = harness((value) => value === 1);
    saver.save(1);
    expect(outcomes).toHaveLength(1);
    expect(String(outcomes[0])).toContain('refused 1');
    advance(300);
    saver.save(2);
    expect(written.map(([, value]) => value)).toEqual([2]);
    expect(outcomes.at(-1)).toBeNull();
  });
});
