import { describe, expect, it } from 'vitest';
import { deferredWrites } from './deferredWrites';

/** Deferred writes on a clock the test moves; `quiet()` is the moment the schedule would run. */
function setUp() {
  let clock = 0;
  let scheduled = 0;
  let pending: (() => void) | null = null;
  const writes = deferredWrites(
    (run) => {
      scheduled += 1;
      pending = run;
      return () => {
        pending = null;
      };
    },
    () => clock,
  );
  const written: string[] = [];
  return {
    written,
    type: (text: string, atMs: number) => {
      clock = atMs;
      writes.defer('chapter', () => written.push(text));
    },
    quiet: () => pending?.(),
    scheduled: () => scheduled,
    writes,
  };
}

describe('writes deferred to a quiet moment', () => {
  it('each change pushes the write back, and only the latest form is written', () => {
    const page = setUp();
    page.type('第', 0);
    page.type('第一', 40);
    page.type('第一章', 80);
    expect(page.scheduled()).toBe(3);
    expect(page.written).toEqual([]);
    page.quiet();
    expect(page.written).toEqual(['第一章']);
  });

  it('typing without any pause is written after the longest wait all the same', () => {
    const page = setUp();
    for (let ms = 0; ms <= 12_000; ms += 40) page.type(`${ms}`, ms);
    // Past ten seconds the waiting write keeps its moment instead of moving on.
    expect(page.scheduled()).toBe(250);
    page.quiet();
    expect(page.written).toEqual(['12000']);
    page.type('下一段', 12_040);
    expect(page.scheduled()).toBe(251);
  });

  it('writes at once what waits when asked', () => {
    const page = setUp();
    page.type('旧稿', 0);
    page.writes.writeNow('chapter');
    page.quiet();
    expect(page.written).toEqual(['旧稿']);
  });
});
