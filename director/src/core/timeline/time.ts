/** Keyframes lie on a grid of thirtieths of a second. */
export const FRAMES_PER_SECOND = 30;

/** A time on the grid, clamped to [0, duration]; a time that is not a number counts as 0. */
export function snapTime(time: number, duration: number): number {
  const t = Number.isFinite(time) ? time : 0;
  const snapped = Math.round(t * FRAMES_PER_SECOND) / FRAMES_PER_SECOND;
  return Math.min(Math.max(snapped, 0), Math.max(duration, 0));
}

/** Two times closer than half a frame are the same time. */
export function sameTime(a: number, b: number): boolean {
  return Math.abs(a - b) < 1 / (2 * FRAMES_PER_SECOND);
}
