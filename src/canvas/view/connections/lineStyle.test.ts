import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SETTLE_MS } from '../stage/useMounting';
import { createStrokeScale } from './lineStyle';

/** An element that records the stroke scales it was given. */
function fakeSvg() {
  const scales: number[] = [];
  const svg = { style: { setProperty: (_name: string, value: string) => scales.push(1 / Number(value)) } } as unknown as SVGSVGElement;
  return { svg, scales };
}

describe('stroke scale', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('follows a smooth zoom only in large steps and is exact once the view rests', () => {
    const { svg, scales } = fakeSvg();
    const scale = createStrokeScale();
    scale.apply(svg, 1);
    // A zoom from 1 down to 0.2 in small steps, one a frame.
    for (let step = 1; step <= 80; step += 1) scale.apply(svg, 1 - step / 100);
    expect(scales.length).toBeGreaterThan(1);
    expect(scales.length).toBeLessThanOrEqual(4);
    for (let at = 1; at < scales.length; at += 1) expect(scales[at - 1] / scales[at]).toBeGreaterThan(1.3);
    vi.advanceTimersByTime(SETTLE_MS);
    expect(scales.at(-1)).toBeCloseTo(0.2, 5);
  });

  it.each([
    ['a drift within the resting tolerance', 1.02, [1], [1]],
    ['a small drift, made exact at rest', 1.5, [1], [1, 1.5]],
    ['a large drift, at once', 2.5, [1, 2.5], [1, 2.5]],
  ])('restyles for %s', (_case, zoom, atOnce, atRest) => {
    const { svg, scales } = fakeSvg();
    const scale = createStrokeScale();
    scale.apply(svg, 1);
    scale.apply(svg, zoom);
    expect(scales).toEqual(atOnce);
    vi.advanceTimersByTime(SETTLE_MS);
    expect(scales).toEqual(atRest);
  });

  it('does nothing more for an element that left', () => {
    const { svg, scales } = fakeSvg();
    const scale = createStrokeScale();
    scale.apply(svg, 1);
    scale.apply(svg, 1.1);
    scale.reset();
    vi.advanceTimersByTime(SETTLE_MS);
    expect(scales).toEqual([1]);
  });
});
