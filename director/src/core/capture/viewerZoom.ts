export const ZOOM_STEP = 0.25;
const MIN_ZOOM = 0.25;
const MAX_ZOOM = 5;

/** The screenshot viewer's zoom after a step, kept within its range on a 1/100 grid. */
export const steppedZoom = (zoom: number, steps: number): number =>
  Math.round(Math.min(Math.max(zoom + steps * ZOOM_STEP, MIN_ZOOM), MAX_ZOOM) * 100) / 100;

/** Only an enlarged picture can be dragged; at 1 or below it sits centred. */
export const canDrag = (zoom: number): boolean => zoom > 1;
