/** A handle offset in a segment's normalised (time fraction, progress) square. */
export type Handle = readonly [number, number];

export const DEFAULT_OUTGOING: Handle = [1 / 3, 1 / 3];
export const DEFAULT_INCOMING: Handle = [-1 / 3, -1 / 3];
const BISECTION_STEPS = 12;

const bezier = (s: number, p1: number, p2: number) => 3 * (1 - s) ** 2 * s * p1 + 3 * (1 - s) * s ** 2 * p2 + s ** 3;

/**
 * Progress through a segment at time fraction `u`: a cubic Bézier from (0, 0) to (1, 1) with
 * control points `outgoing` and (1, 1) + `incoming`; without handles the progress is `u`.
 */
export function speed(u: number, outgoing?: Handle, incoming?: Handle): number {
  if (u <= 0 || u >= 1 || (!outgoing && !incoming)) return u;
  const [p1x, p1y] = outgoing ?? DEFAULT_OUTGOING;
  const [inX, inY] = incoming ?? DEFAULT_INCOMING;
  const p2x = 1 + inX;
  const p2y = 1 + inY;
  let lo = 0;
  let hi = 1;
  for (let step = 0; step < BISECTION_STEPS; step += 1) {
    const mid = (lo + hi) / 2;
    if (bezier(mid, p1x, p2x) < u) lo = mid;
    else hi = mid;
  }
  return bezier((lo + hi) / 2, p1y, p2y);
}
