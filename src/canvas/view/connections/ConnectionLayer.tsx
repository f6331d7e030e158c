import { memo, useLayoutEffect, useMemo, useRef, type CSSProperties } from 'react';
import { arrowHead, connectionLabel, connectionPath, curvePath, inputAnchor, outputAnchor, previewPath } from '../../core/connections';
import type { Rect } from '../../core/types';
import { connectionIndex, nodeIndex, related, visibleConnectionIds } from '../../state/derived';
import { isFar, type DrawnLayer } from '../stage/drawnLayer';
import { connectionsOnScreen, useAdmitted } from '../stage/useMounting';
import { useEditor, useEditorShallow, useEditorState } from '../editorContext';
import { arrowSize, createStrokeScale, type Look } from './lineStyle';

const ConnectionItem = memo(function ConnectionItem({ id }: { id: string }) {
  const { source, target, look } = useEditorShallow((state) => {
    const connection = connectionIndex(state.content.connections).get(id);
    const nodes = nodeIndex(state.content.nodes);
    const look: Look = state.selectedConnection === id ? 'selected' : related(state).connections.has(id) ? 'related' : 'plain';
    return { source: connection && nodes.get(connection.fromNodeId), target: connection && nodes.get(connection.toNodeId), look };
  });
  const shape = useMemo(() => {
    if (!source || !target) return undefined;
    const curve = connectionPath(source, target);
    return { line: curvePath(curve), arrow: arrowHead(curve, arrowSize(look)) };
  }, [source, target, look]);
  if (!shape || !source || !target) return null;
  return (
    <g className={`connection ${look}`} data-connection-id={id}>
      <path className="connection-line" d={shape.line} />
      <path className="connection-arrow" d={shape.arrow} />
      <path className="connection-pick" d={shape.line}>
        <title>{connectionLabel(source.type, target.type)}</title>
      </path>
    </g>
  );
});

/** Keeps the layer's strokes at a constant width on screen as the zoom changes. */
function useStrokeScale() {
  const svg = useRef<SVGSVGElement>(null);
  const { store } = useEditor();
  useLayoutEffect(() => {
    const scale = createStrokeScale();
    scale.apply(svg.current!, store.getState().viewport.zoom);
    const unsubscribe = store.subscribe((state, previous) => {
      if (state.viewport.zoom !== previous.viewport.zoom) scale.apply(svg.current!, state.viewport.zoom);
    });
    return () => {
      unsubscribe();
      scale.reset();
    };
  }, [store]);
  return svg;
}

/** Milliseconds a frame may spend mounting lines: they are cheaper than cards, and many pass through the area at once. */
const LINE_BUDGET_MS = 3;

const none: string[] = [];

/** The lines as SVG, mounted a few a frame; zoomed far out the drawn layer draws them all instead. */
export const ConnectionLayer = memo(function ConnectionLayer({ area, drawn }: { area: Rect; drawn: DrawnLayer }) {
  const { store } = useEditor();
  const wanted = useEditorState((state) => (isFar(state) ? none : visibleConnectionIds(state.content.nodes, state.content.connections, area)));
  const ids = useAdmitted(store, wanted, LINE_BUDGET_MS, connectionsOnScreen);
  useLayoutEffect(() => drawn.setMountedConnections(new Set(ids)), [drawn, ids]);
  const svg = useStrokeScale();
  return (
    <svg className="connection-layer" aria-hidden="true" ref={svg}>
      {ids.map((id) => (
        <ConnectionItem key={id} id={id} />
      ))}
    </svg>
  );
});

/** The dashed line of a connection drag, from the origin's handle to the target or the pointer. */
export const ConnectionPreview = memo(function ConnectionPreview() {
  const drag = useEditorState((state) => state.connectionDrag);
  const nodes = useEditorState((state) => state.content.nodes);
  const zoom = useEditorState((state) => state.viewport.zoom);
  if (!drag) return null;
  const index = nodeIndex(nodes);
  const origin = index.get(drag.originId);
  if (!origin) return null;
  const target = drag.targetId ? index.get(drag.targetId) : undefined;
  const source = drag.side === 'source';
  const start = source ? outputAnchor(origin) : inputAnchor(origin);
  const end = target ? (source ? inputAnchor(target) : outputAnchor(target)) : drag.point;
  const curve = previewPath(start, end, drag.side);
  return (
    <svg className="connection-layer preview" aria-hidden="true" style={{ '--inv-zoom': 1 / zoom } as CSSProperties}>
      <path className="connection-preview" d={curvePath(curve)} />
      <path className="connection-arrow preview" d={arrowHead(curve, arrowSize('plain'))} />
    </svg>
  );
});
