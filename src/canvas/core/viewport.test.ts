import { describe, expect, test } from 'vitest';
import { inspectorPlacement } from './inspector';
import { minimapFrame, minimapNodeRect, minimapPress, minimapScale } from './minimap';
import { node } from './test/fixtures';
import { fitView, focusNode, stageToWorld, wheelZoom, zoomAtCenter } from './viewport';

const stage = { width: 1200, height: 700 };

describe('zoom', () => {
  test.each([
    [100, 0.8354],
    [-100, 1.197],
  ])('a wheel step of %d at zoom 1 gives %d and keeps the point under the pointer', (deltaY, zoom) => {
    const before = { x: 30, y: -40, zoom: 1 };
    const pointer = { x: 500, y: 300 };
    const after = wheelZoom(before, deltaY, pointer);
    expect(after.zoom).toBeCloseTo(zoom, 4);
    const world = stageToWorld(before, pointer);
    expect(stageToWorld(after, pointer).x).toBeCloseTo(world.x, 9);
    expect(stageToWorld(after, pointer).y).toBeCloseTo(world.y, 9);
  });

  test.each([
    [3.95 + 0.1, 4],
    [0.1 - 0.1, 0.05],
  ])('a button zoom to %d is kept at %d', (zoom, expected) => {
    expect(zoomAtCenter({ x: 0, y: 0, zoom: 1 }, zoom, stage).zoom).toBeCloseTo(expected, 9);
  });
});

describe('framing', () => {
  test('one 340 × 240 node is fitted at 1.25, not 2.25, centred', () => {
    const view = fitView([node('a', 0, 0)], stage);
    expect(view).toEqual({ x: 600 - 170 * 1.25, y: 350 - 120 * 1.25, zoom: 1.25 });
  });

  test('an empty canvas puts the origin at the centre at zoom 1', () => {
    expect(fitView([], stage)).toEqual({ x: 600, y: 350, zoom: 1 });
  });

  test('focusing a huge node stops at zoom 0.45', () => {
    expect(focusNode(node('a', 0, 0, { width: 5000, height: 100 }), stage).zoom).toBe(0.45);
  });
});

describe('minimap', () => {
  test('an empty canvas uses bounds of 1000 × 600', () => {
    expect(minimapScale([])).toMatchObject({ scale: 0.22, offsetX: 0 });
    expect(minimapScale([]).offsetY).toBeCloseTo(4, 9);
  });

  test('one node at the origin, and a tiny node shown at 2 × 2 at least', () => {
    const map = minimapScale([node('a', 0, 0)]);
    expect(map.bounds).toEqual({ x: -250, y: -250, width: 840, height: 740 });
    expect(map.scale).toBeCloseTo(0.1892, 4);
    expect(map.offsetX).toBeCloseTo(30.5, 1);
    expect(map.offsetY).toBe(0);
    const rect = minimapNodeRect(map, node('a', 0, 0));
    expect([rect.width, rect.height].map((v) => Math.round(v * 10) / 10)).toEqual([64.3, 45.4]);
    expect(minimapNodeRect(map, node('t', 0, 0, { width: 1, height: 1 }))).toMatchObject({ width: 2, height: 2 });
  });

  test('pressing the centre of a node’s rectangle centres that node at the current zoom', () => {
    const target = node('b', 1000, 600);
    const map = minimapScale([node('a', 0, 0), target]);
    const rect = minimapNodeRect(map, target);
    const view = minimapPress(map, { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 }, { x: 0, y: 0, zoom: 0.5 }, stage);
    expect(view.zoom).toBe(0.5);
    expect(stageToWorld(view, { x: 600, y: 350 }).x).toBeCloseTo(1170, 6);
    expect(stageToWorld(view, { x: 600, y: 350 }).y).toBeCloseTo(720, 6);
  });

  test('the visible frame grows past the map when zoomed far out', () => {
    const frame = minimapFrame(minimapScale([node('a', 0, 0)]), { x: 0, y: 0, zoom: 0.05 }, stage);
    expect(frame.width).toBeGreaterThan(220);
  });
});

describe('inspector placement', () => {
  test.each([
    ['to the right of the node', { x: 100, y: 100, width: 340, height: 240 }, { left: 456, top: 100 }],
    ['on the left near the right edge', { x: 900, y: 100, width: 240, height: 240 }, { left: 564, top: 100 }],
    ['12 px below the top when scrolled out of it', { x: 100, y: -500, width: 340, height: 240 }, { left: 456, top: 12 }],
    ['raised so that its full height fits', { x: 100, y: 400, width: 340, height: 240 }, { top: 128 }],
  ])('%s', (_, rect, expected) => {
    expect(inspectorPlacement(stage, rect)).toMatchObject({ width: 320, maxHeight: 560, ...expected });
  });
});
