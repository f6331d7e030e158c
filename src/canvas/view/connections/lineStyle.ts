// How a connection line looks on screen, shared by its three renderings: the
// SVG lines, the drawn layer's painting and the lifted lines zoomed far out.
import { SETTLE_MS } from '../stage/useMounting';

/** Stroke widths in screen pixels. */
export const STROKE = { plain: 2, related: 2.5, selected: 3 } as const;
export type Look = keyof typeof STROKE;

/** The arrowhead's size in world units: six stroke widths. */
export const arrowSize = (look: Look) => STROKE[look] * 6;

/** How far the zoom may drift, either way, while the view moves before strokes are restyled: 2 px stay between 1 and 4 px. */
const MOVING_DRIFT = 2;
/** At rest, strokes are restyled for any larger drift: 2 px stay within ±0.06 px. */
const RESTING_TOLERANCE = 0.03;

/**
 * Keeps an SVG element's strokes at a constant width on screen through its
 * stroke scale. Restyling every line of a layer is dear, so during a smooth
 * zoom the strokes scale with the view, like the drawn layer's painting, and
 * are restyled only when they have drifted far; once the view rests they are
 * made exact.
 */
export function createStrokeScale() {
  let applied = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const restyle = (svg: SVGSVGElement, zoom: number) => {
    applied = zoom;
    svg.style.setProperty('--inv-zoom', String(1 / zoom));
  };
  return {
    apply(svg: SVGSVGElement, zoom: number) {
      clearTimeout(timer);
      const drift = applied ? zoom / applied : Infinity;
      if (drift > MOVING_DRIFT || drift < 1 / MOVING_DRIFT) restyle(svg, zoom);
      else if (Math.abs(drift - 1) >= RESTING_TOLERANCE) timer = setTimeout(() => restyle(svg, zoom), SETTLE_MS);
    },
    /** A new element has no scale yet; one that left needs none. */
    reset() {
      applied = 0;
      clearTimeout(timer);
    },
  };
}
