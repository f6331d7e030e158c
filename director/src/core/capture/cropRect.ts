import type { Rect } from '../viewport/pictureFrame';

export interface PixelRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The part of the drawn picture a screenshot keeps: the picture frame (or the
 * whole view without one) in device pixels, never empty.
 */
export function cropRect(frame: Rect | null, layout: { width: number; height: number }, sx: number, sy: number): PixelRect {
  const area = frame ?? { left: 0, top: 0, width: layout.width, height: layout.height };
  return {
    x: Math.round(area.left * sx),
    y: Math.round(area.top * sy),
    width: Math.max(Math.round(area.width * sx), 1),
    height: Math.max(Math.round(area.height * sy), 1),
  };
}

/** Label metrics for a picture drawn at device scale (sx, sy). */
export function labelMetrics(sx: number, sy: number) {
  const d = Math.max((sx + sy) / 2, 0.0001);
  return { fontPx: 12 * d, padding: 10 * d, height: 24 * d };
}
