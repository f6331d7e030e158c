// The drawn layer is painted once onto a canvas larger than the stage and then
// only moved and scaled while the view pans and zooms: repainting thousands of
// shapes on every frame costs more than the frame has. It is painted again
// when the view leaves the painted part, when the zoom has drifted too far for
// the scaled shapes to pass, and once the view comes to rest.
import type { Viewport } from '../../core/types';
import type { StageSize } from '../../core/viewport';

/** Screen pixels painted past every edge of the stage, so that a pan can run that far on the bitmap. */
export const PAINT_MARGIN = 360;
/** Zoom ratio the painted shapes may be scaled by, either way, before they are painted again. */
const ZOOM_DRIFT = 1.3;

/** What a painting was made for. */
export interface Painted {
  viewport: Viewport;
  stage: StageSize;
}

/** The painted canvas's size in CSS pixels. */
export function paintSize(stage: StageSize): StageSize {
  return { width: stage.width + 2 * PAINT_MARGIN, height: stage.height + 2 * PAINT_MARGIN };
}

/**
 * Where the painted canvas goes for the current view: its top-left corner on
 * the stage and its scale. A world point painted at canvas position c then
 * lies where the view shows it.
 */
export function paintPlacement(painted: Viewport, viewport: Viewport): { x: number; y: number; scale: number } {
  const scale = viewport.zoom / painted.zoom;
  return {
    x: viewport.x - (PAINT_MARGIN + painted.x) * scale,
    y: viewport.y - (PAINT_MARGIN + painted.y) * scale,
    scale,
  };
}

/** Whether the painting still serves the view: same stage, the zoom near enough and the stage covered. */
export function paintServes({ viewport: from, stage: paintedStage }: Painted, viewport: Viewport, stage: StageSize): boolean {
  if (paintedStage.width !== stage.width || paintedStage.height !== stage.height) return false;
  const { x, y, scale } = paintPlacement(from, viewport);
  if (scale > ZOOM_DRIFT || scale < 1 / ZOOM_DRIFT) return false;
  const size = paintSize(stage);
  return x <= 0 && y <= 0 && x + size.width * scale >= stage.width && y + size.height * scale >= stage.height;
}
