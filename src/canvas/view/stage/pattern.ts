// Placing the stage's background pattern. Repainting a stage full of dots is
// dear, so the pattern is painted at a zoom that moves in steps and the layer
// is scaled for the zooms in between; moving it by less than a cell pans it.
import type { Viewport } from '../../core/types';

export const CELL = 48;
/** Zoom ratio between two paintings: the dots are scaled by at most half of it either way. */
const STEP = 1.15;
/** How much larger than the stage the layer is painted, so that it still covers it scaled down. */
export const OVERSIZE = Math.sqrt(STEP);

/** The zoom the pattern is painted at: the step nearest to `zoom`. */
export function patternZoom(zoom: number): number {
  return STEP ** Math.round(Math.log(zoom) / Math.log(STEP));
}

/** The layer's transform: scaled from its painted zoom, its cell origin on the world's. */
export function patternTransform({ x, y, zoom }: Viewport, paintedZoom: number): string {
  const cell = CELL * zoom;
  const shift = (value: number) => (((value % cell) + cell) % cell) - cell;
  return `translate(${shift(x)}px, ${shift(y)}px) scale(${zoom / paintedZoom})`;
}
