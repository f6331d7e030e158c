/**
 * Draws on demand: any number of requests before the next display frame give
 * one draw. `draw` returns true while it wants another frame (a damped orbit
 * still settling), so motion finishes without a steady loop.
 */
export function createFrameScheduler(draw: () => boolean, frames: Pick<Window, 'requestAnimationFrame' | 'cancelAnimationFrame'> = window) {
  let pending: number | null = null;
  const run = () => {
    pending = null;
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
