import { describe, expect, test } from 'vitest';
import { CELL, OVERSIZE, patternTransform, patternZoom } from './pattern';

const parse = (transform: string) => {
  const [, x, y, scale] = /translate\((.+)px, (.+)px\) scale\((.+)\)/.exec(transform)!.map(Number);
  return { x, y, scale };
};

describe('the background pattern', () => {
  test.each([
    { x: 0, y: 0, zoom: 1 },
    { x: 130.5, y: -977, zoom: 0.6 },
    { x: -4000, y: 321, zoom: 0.07 },
    { x: 17, y: 9, zoom: 3.7 },
  ])('keeps its dots on the world grid and the stage covered at %o', (viewport) => {
    const painted = patternZoom(viewport.zoom);
    const { x, y, scale } = parse(patternTransform(viewport, painted));
    // The layer's cells, as seen on screen, are world cells.
    expect(CELL * painted * scale).toBeCloseTo(CELL * viewport.zoom, 9);
    const cells = (offset: number) => (offset / (CELL * viewport.zoom)) % 1;
    for (const [origin, shift] of [[viewport.x, x], [viewport.y, y]]) {
      const fraction = Math.abs(cells(origin - shift));
      expect(Math.min(fraction, 1 - fraction)).toBeCloseTo(0, 6);
      expect(shift).toBeLessThan(0);
      expect(shift).toBeGreaterThanOrEqual(-CELL * viewport.zoom);
    }
    // Scaled down as far as a step allows, the oversized layer still spans the stage.
    expect(scale * OVERSIZE).toBeGreaterThanOrEqual(1 - 1e-9);
  });

  test('is repainted only when the zoom moves to another step', () => {
    expect(patternZoom(0.6)).toBe(patternZoom(0.61));
    expect(patternZoom(0.6)).not.toBe(patternZoom(0.7));
  });
});
