import { describe, expect, test } from 'vitest';
import type { Viewport } from '../../core/types';
import { worldToStage } from '../../core/viewport';
import { paintPlacement, paintServes, paintSize, PAINT_MARGIN } from './drawnCache';

const stage = { width: 1000, height: 600 };
const painted = { viewport: { x: 120, y: -40, zoom: 0.5 }, stage };

describe('placing a painting for a later view', () => {
  test.each<[string, Viewport]>([
    ['the same view', painted.viewport],
    ['a pan', { x: 300, y: 90, zoom: 0.5 }],
    ['a zoom about a point', { x: -75, y: -200, zoom: 0.62 }],
  ])('after %s every painted world point lands where the view shows it', (_, viewport) => {
    const { x, y, scale } = paintPlacement(painted.viewport, viewport);
    for (const world of [{ x: 0, y: 0 }, { x: 1500, y: -800 }, { x: -333, y: 47 }]) {
      // Where the painting put the point on its canvas, which starts a margin before the stage.
      const atPaint = worldToStage(painted.viewport, world);
      const onCanvas = { x: atPaint.x + PAINT_MARGIN, y: atPaint.y + PAINT_MARGIN };
      const shown = worldToStage(viewport, world);
      expect(x + onCanvas.x * scale).toBeCloseTo(shown.x, 6);
      expect(y + onCanvas.y * scale).toBeCloseTo(shown.y, 6);
    }
  });
});

describe('whether a painting still serves', () => {
  const { x, y, zoom } = painted.viewport;
  test.each<[string, Viewport, typeof stage, boolean]>([
    ['the view it was made for', painted.viewport, stage, true],
    ['a pan up to the margin', { x: x + PAINT_MARGIN, y: y - PAINT_MARGIN, zoom }, stage, true],
    ['a pan one pixel past the margin', { x: x + PAINT_MARGIN + 1, y, zoom }, stage, false],
    ['a small zoom out about the centre', { x: x + 50, y: y + 30, zoom: zoom * 0.9 }, stage, true],
    ['a zoom out too far to scale', { x, y, zoom: zoom / 1.5 }, stage, false],
    ['a zoom in too far to scale', { x, y, zoom: zoom * 1.5 }, stage, false],
    ['a resized stage', painted.viewport, { width: 1001, height: 600 }, false],
  ])('%s: %s', (_, viewport, size, serves) => {
    expect(paintServes(painted, viewport, size)).toBe(serves);
  });

  test('the canvas reaches the margin past each edge of the stage', () => {
    expect(paintSize(stage)).toEqual({ width: 1000 + 2 * PAINT_MARGIN, height: 600 + 2 * PAINT_MARGIN });
  });
});
