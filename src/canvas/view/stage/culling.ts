// Which nodes live as DOM cards. Mounting a card (layout, text shaping, media
// elements) is the dearest thing the canvas does, so the mounted set changes
// rarely and a little at a time: the area kept mounted reaches well past the
// stage and is only moved once the view nearly leaves it, and new cards join
// a few per frame while the drawn layer stands in for them.
import type { Rect, Viewport } from '../../core/types';
import { visibleWorld, type StageSize } from '../../core/viewport';

/** Screen pixels around the stage that a new area reaches. */
export const AREA_MARGIN = 400;
/** Screen pixels around the stage that must stay inside the area to keep it. */
export const KEEP_MARGIN = 80;
/** An area this many times the visible width is out of date (the view zoomed in a lot). */
const MAX_SPREAD = 3;

const covers = (outer: Rect, inner: Rect) =>
  inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;

/** The area whose nodes stay mounted: the previous one while it still serves, else a fresh one. */
export function nextCullArea(previous: Rect | undefined, viewport: Viewport, stage: StageSize): Rect {
  const needed = visibleWorld(viewport, stage, KEEP_MARGIN);
  if (previous && covers(previous, needed) && previous.width <= needed.width * MAX_SPREAD) return previous;
  return visibleWorld(viewport, stage, AREA_MARGIN);
}

/**
 * The next mounted list on the way to `wanted`: everything no longer wanted
 * leaves at once, and at most `budget` new ids join, those for which `urgent`
 * holds (on screen) first. The order is always that of `wanted`.
 */
export function admit(wanted: readonly string[], mounted: ReadonlySet<string>, budget: number, urgent: (id: string) => boolean): string[] {
  const joining = new Set<string>();
  for (const pass of [true, false]) {
    for (const id of wanted) {
      if (joining.size >= budget) break;
      if (!mounted.has(id) && urgent(id) === pass) joining.add(id);
    }
  }
  return wanted.filter((id) => mounted.has(id) || joining.has(id));
}
