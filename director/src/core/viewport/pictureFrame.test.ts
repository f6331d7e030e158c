import { expect, test } from 'vitest';
import { pictureFrame, type FrameLayout } from './pictureFrame';

const layout = (overrides: Partial<FrameLayout> = {}): FrameLayout => ({
  viewWidth: 1200,
  viewHeight: 800,
  toolbarHeight: 46,
  sidebarsShown: true,
  timelineHeight: 0,
  ...overrides,
});

test.each<[string, Partial<FrameLayout>, string, ReturnType<typeof pictureFrame>]>([
  ['16:9 beside both sidebars', {}, '16:9', { left: 260, top: 188.25, width: 600, height: 337.5 }],
  ['sidebars hidden give a larger frame', { sidebarsShown: false }, '16:9', { left: 40, top: 42, width: 1120, height: 630 }],
  ['a short toolbar still reserves 44 px', { toolbarHeight: 20 }, '1:1', { left: 260, top: 58, width: 600, height: 600 }],
  ['the open timeline takes its height', { timelineHeight: 260 }, '1:1', { left: 373, top: 40, width: 374, height: 374 }],
  ['no room gives an empty frame in the middle', { viewWidth: 500, viewHeight: 100 }, '4:3', { left: 260, top: 40, width: 0, height: 0 }],
  ['auto shows no frame', {}, 'auto', null],
  ['an id outside the table shows no frame', {}, '5:4', null],
])('%s', (_name, overrides, ratio, expected) => {
  const frame = pictureFrame(layout(overrides), ratio);
  if (expected === null) return expect(frame).toBeNull();
  expect(frame!.left).toBeCloseTo(expected.left, 6);
  expect(frame!.top).toBeCloseTo(expected.top, 6);
  expect(frame!.width).toBeCloseTo(expected.width, 6);
  expect(frame!.height).toBeCloseTo(expected.height, 6);
});
