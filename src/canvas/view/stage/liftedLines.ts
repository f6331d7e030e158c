// Zoomed far out, the lines of the selected nodes are lifted off the drawn
// layer's painting into SVG lines in the world layer, kept here rather than
// in React: a drag then rewrites only the moved lines' paths, instead of
// repainting and uploading the whole painting, or rendering a component per
// line, on every frame. One element per line keeps what the browser repaints
// to the moved lines' own bounds.
import { arrowPath, curvePath, type Curve } from '../../core/connections';
import type { Point } from '../../core/types';
import { createStrokeScale, type Look } from '../connections/lineStyle';

const SVG = 'http://www.w3.org/2000/svg';

export interface LiftedLine {
  id: string;
  curve: Curve;
  arrow: readonly Point[];
  look: Look;
}

export interface LineSheet {
  attach(svg: SVGSVGElement | null): void;
  show(lines: readonly LiftedLine[], zoom: number): void;
  setZoom(zoom: number): void;
}

interface Shown {
  line: LiftedLine;
  group: SVGGElement;
  path: SVGPathElement;
  arrow: SVGPathElement;
}

export function createLineSheet(): LineSheet {
  let svg: SVGSVGElement | null = null;
  let shown = new Map<string, Shown>();
  const strokeScale = createStrokeScale();

  function setZoom(zoom: number) {
    if (svg && shown.size) strokeScale.apply(svg, zoom);
  }

  /** The same classes as the SVG lines, so that they look alike. */
  function make(line: LiftedLine): Shown {
    const group = document.createElementNS(SVG, 'g');
    const path = document.createElementNS(SVG, 'path');
    path.setAttribute('class', 'connection-line');
    const arrow = document.createElementNS(SVG, 'path');
    arrow.setAttribute('class', 'connection-arrow');
    group.append(path, arrow);
    svg!.append(group);
    return { line, group, path, arrow };
  }

  return {
    attach(element) {
      svg?.replaceChildren();
      svg = element;
      shown = new Map();
      strokeScale.reset();
    },
    show(lines, zoom) {
      if (!svg || (!lines.length && !shown.size)) return;
      const next = new Map<string, Shown>();
      for (const line of lines) {
        const known = shown.get(line.id);
        const item = known ?? make(line);
        if (!known || known.line.look !== line.look) item.group.setAttribute('class', `connection ${line.look}`);
        if (!known || known.line.curve !== line.curve) {
          item.path.setAttribute('d', curvePath(line.curve));
          item.arrow.setAttribute('d', arrowPath(line.arrow));
        }
        item.line = line;
        next.set(line.id, item);
      }
      for (const [id, item] of shown) if (!next.has(id)) item.group.remove();
      shown = next;
      setZoom(zoom);
    },
    setZoom,
  };
}
