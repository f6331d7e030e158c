/**
 * Draws on demand: any number of requests before the next display frame give
 * one draw. `draw` returns true while it wants another frame (a damped orbit
 * still settling), so motion finishes without a steady loop. `prepare` runs
 * first in the same frame, for work gathered between frames (a gizmo drag's
 * latest edit); what it asks to redraw is drawn by that frame's draw.
 */
export function createFrameScheduler(
  draw: () => boolean,
  frames: Pick<Window, 'requestAnimationFrame' | 'cancelAnimationFrame'> = window,
  prepare: () => void = () => {},
) {
  let pending: number | null = null;
  const run = () => {
    try {
      prepare();
    } finally {
      pending = null;
    }
    if (draw()) request();
  };
  function request() {
    if (pending === null) pending = frames.requestAnimationFrame(run);
  }
  return {
    request,
    cancel() {
      if (pending !== null) frames.cancelAnimationFrame(pending);
      pending = null;
    },
  };
}
