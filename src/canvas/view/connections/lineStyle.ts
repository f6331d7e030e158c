// How a connection line looks on screen, shared by its three renderings: the
// SVG lines, the drawn layer's painting and the lifted lines zoomed far out.

/** Stroke widths in screen pixels. */
export const STROKE = { plain: 2, related: 2.5, selected: 3 } as const;
export type Look = keyof typeof STROKE;

/** The arrowhead's size in world units: six stroke widths. */
export const arrowSize = (look: Look) => STROKE[look] * 6;

/** How far the zoom may drift before strokes are restyled: 2 px stay within ±0.06 px. */
const STROKE_TOLERANCE = 0.03;

/**
 * Keeps an SVG element's strokes at a constant width on screen through its
 * stroke scale, restyled only when the zoom has drifted a few percent, so a
 * smooth zoom does not restyle the lines on every frame.
 */
export function createStrokeScale() {
  let applied = 0;
  return {
    apply(svg: SVGSVGElement, zoom: number) {
      if (applied && Math.abs(zoom / applied - 1) < STROKE_TOLERANCE) return;
      applied = zoom;
      svg.style.setProperty('--inv-zoom', String(1 / zoom));
    },
    /** A new element has no scale yet. */
    reset() {
      applied = 0;
    },
  };
}
