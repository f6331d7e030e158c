import { describe, expect, test } from 'vitest';
import { visibleWorld } from '../../core/viewport';
import { admit, AREA_MARGIN, KEEP_MARGIN, nextCullArea } from './culling';

const stage = { width: 1000, height: 600 };

describe('the mounted area', () => {
  const start = { x: 0, y: 0, zoom: 1 };
  const first = nextCullArea(undefined, start, stage);

  test('reaches the margin past every edge of the stage', () => {
    expect(first).toEqual(visibleWorld(start, stage, AREA_MARGIN));
  });

  test.each([
    ['a small pan', { x: -100, y: 50, zoom: 1 }, true],
    ['a pan up to the keep margin', { x: -(AREA_MARGIN - KEEP_MARGIN), y: 0, zoom: 1 }, true],
    ['a pan one pixel further', { x: -(AREA_MARGIN - KEEP_MARGIN) - 1, y: 0, zoom: 1 }, false],
    ['zooming out a little', { x: 0, y: 0, zoom: 0.8 }, true],
    ['zooming out past the margin', { x: 0, y: 0, zoom: 0.6 }, false],
    ['zooming in a lot', { x: 0, y: 0, zoom: 4 }, false],
  ])('%s keeps the area: %s', (_, viewport, kept) => {
    const next = nextCullArea(first, viewport, stage);
    expect(next === first).toBe(kept);
    // Whatever happens, everything on screen lies inside.
    const seen = visibleWorld(viewport, stage);
    expect(next.x).toBeLessThanOrEqual(seen.x);
    expect(next.y).toBeLessThanOrEqual(seen.y);
    expect(next.x + next.width).toBeGreaterThanOrEqual(seen.x + seen.width);
    expect(next.y + next.height).toBeGreaterThanOrEqual(seen.y + seen.height);
  });
});

describe('admitting cards', () => {
  const onScreen = (id: string) => id.startsWith('s');

  test.each([
    ['drops unwanted ids at once and keeps the wanted order', ['a', 'b', 'c'], ['c', 'x', 'a'], 0, ['a', 'c']],
    ['admits cards on screen before the others', ['a', 's1', 'b', 's2'], [], 2, ['s1', 's2']],
    ['fills the rest of the budget with cards off screen', ['a', 's1', 'b'], [], 2, ['a', 's1']],
    ['admits everything within the budget', ['a', 's1'], ['a'], 5, ['a', 's1']],
  ])('%s', (_, wanted, mounted, budget, expected) => {
    expect(admit(wanted, new Set(mounted), budget, onScreen)).toEqual(expected);
  });
});
