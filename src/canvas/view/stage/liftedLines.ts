// Zoomed far out, the lines of the selected nodes are lifted off the drawn
// layer's painting into a few SVG paths in the world layer: a drag then
// rewrites these paths alone, instead of repainting and uploading the whole
// painting on every frame or rendering hundreds of line components.
import { curvePath, type Curve } from '../../core/connections';
import type { Point } from '../../core/types';

const SVG = 'http://www.w3.org/2000/svg';
const LOOKS = ['plain', 'related', 'selected'] as const;
type Look = (typeof LOOKS)[number];
/** How far the zoom may drift before strokes are restyled, as on the SVG lines. */
const STROKE_TOLERANCE = 0.03;

export interface LiftedLine {
  curve: Curve;
  arrow: readonly Point[];
  look: Look;
}

const polygon = (points: readonly Point[]) => `M ${points.map(({ x, y }) => `${x} ${y}`).join(' L ')} Z`;

export interface LineSheet {
  attach(svg: SVGSVGElement | null): void;
  show(lines: readonly LiftedLine[], zoom: number): void;
  setZoom(zoom: number): void;
}

export function createLineSheet(): LineSheet {
  let svg: SVGSVGElement | null = null;
  let parts: Record<Look, { line: SVGPathElement; arrow: SVGPathElement }> | undefined;
  let empty = true;
  let zoomShown = 0;

  function setZoom(zoom: number) {
    if (!svg || empty || (zoomShown && Math.abs(zoom / zoomShown - 1) < STROKE_TOLERANCE)) return;
    zoomShown = zoom;
    svg.style.setProperty('--inv-zoom', String(1 / zoom));
  }

  return {
    attach(element) {
      svg = element;
      parts = undefined;
      empty = true;
      zoomShown = 0;
      if (!element) return;
      // The same classes as the SVG lines, so that they look alike.
      const made = {} as Record<Look, { line: SVGPathElement; arrow: SVGPathElement }>;
      for (const look of LOOKS) {
        const group = document.createElementNS(SVG, 'g');
        group.setAttribute('class', `connection ${look}`);
        const line = document.createElementNS(SVG, 'path');
        line.setAttribute('class', 'connection-line');
        const arrow = document.createElementNS(SVG, 'path');
        arrow.setAttribute('class', 'connection-arrow');
        group.append(line, arrow);
        element.append(group);
        made[look] = { line, arrow };
      }
      parts = made;
    },
    show(lines, zoom) {
      if (!parts || (empty && !lines.length)) return;
      empty = !lines.length;
      for (const look of LOOKS) {
        let line = '';
        let arrow = '';
        for (const lifted of lines) {
          if (lifted.look !== look) continue;
          line += curvePath(lifted.curve);
          arrow += polygon(lifted.arrow);
        }
        parts[look].line.setAttribute('d', line);
        parts[look].arrow.setAttribute('d', arrow);
      }
      setZoom(zoom);
    },
    setZoom,
  };
}
