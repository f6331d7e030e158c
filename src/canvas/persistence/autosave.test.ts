import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { CanvasDocument } from '../core/types';
import { createAutosave, type SaveState } from './autosave';

const doc = (mode: string): CanvasDocument => ({ nodes: [], edges: [], viewport: { x: 0, y: 0, zoom: 1 }, backgroundMode: mode });

interface Write {
  mode: string;
  leaving: boolean;
  resolve(): void;
  reject(): void;
}

function setup() {
  const writes: Write[] = [];
  const states: SaveState[] = [];
  const autosave = createAutosave({
    write: (document, { leaving }) =>
      new Promise<void>((resolve, reject) => writes.push({ mode: document.backgroundMode, leaving, resolve, reject: () => reject(new Error('x')) })),
    setTimer: (run, ms) => setTimeout(run, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
  autosave.subscribe((state) => states.push(state));
  return { autosave, writes, states };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('autosave', () => {
  test('changes within the delay make one save of the newest document, 500 ms after the last', async () => {
    const { autosave, writes, states } = setup();
    autosave.change(doc('a'));
    await vi.advanceTimersByTimeAsync(400);
    autosave.change(doc('b'));
    await vi.advanceTimersByTimeAsync(499);
    expect(writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes.map((w) => w.mode)).toEqual(['b']);
    expect(autosave.state()).toBe('saving');
    writes[0].resolve();
    await settle();
    expect(states.at(-1)).toBe('saved');
  });

  test('a save never overtakes the one under way; changes meanwhile are coalesced into the newest', async () => {
    const { autosave, writes } = setup();
    autosave.change(doc('first'));
    await vi.advanceTimersByTimeAsync(500);
    for (const mode of ['second', 'third']) {
      autosave.change(doc(mode));
      await vi.advanceTimersByTimeAsync(500);
    }
    expect(writes.map((w) => w.mode)).toEqual(['first']);
    writes[0].resolve();
    await settle();
    expect(writes.map((w) => w.mode)).toEqual(['first', 'third']);
    writes[1].resolve();
    await settle();
    expect(autosave.state()).toBe('saved');
  });

  test('a failed save shows the error and is retried with the newest document until it succeeds', async () => {
    const { autosave, writes, states } = setup();
    autosave.change(doc('a'));
    await vi.advanceTimersByTimeAsync(500);
    writes[0].reject();
    await settle();
    expect(autosave.state()).toBe('error');
    await vi.advanceTimersByTimeAsync(1000);
    expect(writes.map((w) => w.mode)).toEqual(['a', 'a']);
    writes[1].reject();
    await settle();
    autosave.change(doc('b'));
    expect(autosave.state()).toBe('saving');
    await vi.advanceTimersByTimeAsync(500);
    expect(writes.map((w) => w.mode)).toEqual(['a', 'a', 'b']);
    writes[2].resolve();
    await settle();
    expect(states.slice(-2)).toEqual(['saving', 'saved']);
    // No retry is left behind once saved.
    await vi.advanceTimersByTimeAsync(60_000);
    expect(writes).toHaveLength(3);
  });

  test('a flush saves at once; on leaving it does not wait for the save under way', async () => {
    const { autosave, writes } = setup();
    autosave.change(doc('a'));
    autosave.flush();
    expect(writes.map((w) => [w.mode, w.leaving])).toEqual([['a', false]]);
    autosave.change(doc('b'));
    autosave.flush();
    expect(writes).toHaveLength(1);
    autosave.change(doc('c'));
    autosave.flush({ leaving: true });
    expect(writes.map((w) => [w.mode, w.leaving])).toEqual([['a', false], ['c', true]]);
  });

  test('settled waits for the save under way', async () => {
    const { autosave, writes } = setup();
    let settled = false;
    await autosave.settled();
    autosave.change(doc('a'));
    void autosave.settled().then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(500);
    expect(settled).toBe(false);
    writes[0].resolve();
    await settle();
    expect(settled).toBe(true);
  });
});
