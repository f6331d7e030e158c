import { expect, test } from 'vitest';
import { createFrameScheduler } from './frameScheduler';

function fakeFrames() {
  const queued = new Map<number, FrameRequestCallback>();
  let next = 0;
  return {
    queued,
    requestAnimationFrame: (callback: FrameRequestCallback) => (queued.set(++next, callback), next),
    cancelAnimationFrame: (id: number) => void queued.delete(id),
    tick() {
      const callbacks = [...queued.values()];
      queued.clear();
      callbacks.forEach((callback) => callback(0));
    },
  };
}

test('requests before a frame give one draw; a settling draw asks for the next frame itself', () => {
  const frames = fakeFrames();
  let draws = 0;
  let settlingFrames = 2;
  const scheduler = createFrameScheduler(() => {
    draws += 1;
    return settlingFrames-- > 0;
  }, frames);
  scheduler.request();
  scheduler.request();
  scheduler.request();
  expect(frames.queued.size).toBe(1);
  frames.tick();
  frames.tick();
  frames.tick();
  frames.tick();
  expect(draws).toBe(3);
  scheduler.request();
  scheduler.cancel();
  frames.tick();
  expect(draws).toBe(3);
});

test('work prepared before the draw is drawn by that frame, without asking for another', () => {
  const frames = fakeFrames();
  const order: string[] = [];
  const scheduler = createFrameScheduler(
    () => (order.push('draw'), false),
    frames,
    () => {
      order.push('prepare');
      scheduler.request();
    },
  );
  scheduler.request();
  frames.tick();
  expect(order).toEqual(['prepare', 'draw']);
  expect(frames.queued.size).toBe(0);
});
