import type { Keyframe, KeyframeEasing } from '../../core/project/types';
import { CURVE_HEIGHT } from './timelineScale';

type Pair = [number, number];

const PAD = 12;
const INNER = CURVE_HEIGHT - 2 * PAD;
const LEVEL_LIMIT: Pair = [-0.5, 1.5];

export interface CurveLayout {
  min: number;
  span: number;
  /** Keyframe dots in pixels, for a track `width` pixels wide. */
  points: Pair[];
}

const round4 = (value: number) => Math.round(value * 1e4) / 1e4 || 0;

/**
 * The curve shows progress through the keyframes, one equal step per segment. Its vertical
 * range grows to fit handles that overshoot, within limits.
 */
export function curveLayout(keyframes: readonly Keyframe[], duration: number, width: number): CurveLayout {
  const n = keyframes.length;
  let min = 0;
  let max = 1;
  keyframes.forEach(({ easing }, i) => {
    const levels = [i > 0 ? easing?.incoming : undefined, i < n - 1 ? easing?.outgoing : undefined];
    for (const handle of levels) {
      if (!handle) continue;
      const level = Math.min(Math.max((i + handle[1]) / (n - 1), LEVEL_LIMIT[0]), LEVEL_LIMIT[1]);
      min = Math.min(min, level);
      max = Math.max(max, level);
    }
  });
  const span = max - min;
  const points = keyframes.map(({ time }, i): Pair => [(time / duration) * width, CURVE_HEIGHT - PAD - ((i / (n - 1) - min) / span) * INNER]);
  return { min, span, points };
}

const DEFAULT_OUT: Pair = [1 / 3, 1 / 3];
const DEFAULT_IN: Pair = [-1 / 3, -1 / 3];

/** Pixel place of a keyframe's handle: outgoing towards the next keyframe, incoming towards the previous. */
export function handlePoint(points: Pair[], i: number, side: 'incoming' | 'outgoing', easing: KeyframeEasing | undefined): Pair {
  const a = points[i];
  if (side === 'outgoing') {
    const b = points[i + 1];
    const [dx, dy] = easing?.outgoing ?? DEFAULT_OUT;
    return [a[0] + (b[0] - a[0]) * dx, a[1] + (b[1] - a[1]) * dy];
  }
  const p = points[i - 1];
  const [dx, dy] = easing?.incoming ?? DEFAULT_IN;
  return [a[0] + (a[0] - p[0]) * dx, a[1] + (a[1] - p[1]) * dy];
}

/** SVG path of the whole curve: a Bézier per segment shaped by its two handles. */
export function curvePath(points: Pair[], keyframes: readonly Keyframe[]): string {
  let path = `M${points[0][0]},${points[0][1]}`;
  for (let i = 0; i + 1 < points.length; i += 1) {
    const c1 = handlePoint(points, i, 'outgoing', keyframes[i].easing);
    const c2 = handlePoint(points, i + 1, 'incoming', keyframes[i + 1].easing);
    path += ` C${c1[0]},${c1[1]} ${c2[0]},${c2[1]} ${points[i + 1][0]},${points[i + 1][1]}`;
  }
  return path;
}

/**
 * The handle a pointer at (x, y) pixels makes for keyframe i: its time fraction within the
 * segment and its level in steps of the sequence, rounded to four decimals.
 */
export function handleFromPointer(
  keyframes: readonly Keyframe[],
  i: number,
  side: 'incoming' | 'outgoing',
  pointer: { x: number; y: number; width: number },
  duration: number,
  layout: Pick<CurveLayout, 'min' | 'span'>,
): Pair {
  const n = keyframes.length;
  const clamp01 = (v: number) => Math.min(Math.max(v, 0), 1);
  const time = clamp01(pointer.x / pointer.width) * duration;
  const level = layout.min + clamp01((CURVE_HEIGHT - PAD - pointer.y) / INNER) * layout.span;
  const tA = keyframes[i].time;
  if (side === 'outgoing') {
    const tB = keyframes[i + 1].time;
    return [round4(clamp01((time - tA) / (tB - tA))), round4((level - i / (n - 1)) * (n - 1))];
  }
  const tPrev = keyframes[i - 1].time;
  return [round4(clamp01((time - tPrev) / (tA - tPrev)) - 1), round4((level - (i - 1) / (n - 1)) * (n - 1) - 1)];
}

/** The 48 × 48 preview path of a preset curve. */
export function presetPreviewPath(outgoing: Pair, incoming: Pair): string {
  return `M4,44 C${4 + 40 * outgoing[0]},${44 - 40 * outgoing[1]} ${44 + 40 * incoming[0]},${4 - 40 * incoming[1]} 44,4`;
}
