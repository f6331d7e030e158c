import { memo, useLayoutEffect, useRef, type CSSProperties } from 'react';
import type { Rect, Viewport } from '../../core/types';
import { keptNodeIds, visibleNodeIds } from '../../state/derived';
import { ConnectionLayer, ConnectionPreview } from '../connections/ConnectionLayer';
import { useEditor, useEditorState } from '../editorContext';
import { NodeLayer } from '../nodes/NodeItem';
import { isFar, type DrawnLayer } from './drawnLayer';
import { CELL, OVERSIZE, patternTransform, patternZoom } from './pattern';
import { nodesOnScreen, useAdmitted, useCullArea } from './useMounting';

/** Milliseconds a frame may spend mounting cards, leaving the rest of it for their layout and paint. */
const CARD_BUDGET_MS = 4;

const VisibleNodes = memo(function VisibleNodes({ area, drawn }: { area: Rect; drawn: DrawnLayer }) {
  const { store } = useEditor();
  const wanted = useEditorState((state) =>
    isFar(state)
      ? keptNodeIds(
          state.content.nodes,
          area,
          state.selection,
          state.renamingNodeId,
          state.connectionDrag?.originId,
          state.connectionDrag?.targetId,
          state.dropGroupId,
        )
      : visibleNodeIds(state.content.nodes, area),
  );
  const mounted = useAdmitted(store, wanted, CARD_BUDGET_MS, nodesOnScreen);
  useLayoutEffect(() => drawn.setMounted(new Set(mounted)), [drawn, mounted]);
  return <NodeLayer ids={mounted} />;
});

const Guides = memo(function Guides() {
  const guides = useEditorState((state) => state.guides);
  const zoom = useEditorState((state) => (state.guides.x === undefined && state.guides.y === undefined ? 1 : state.viewport.zoom));
  return (
    <div style={{ '--inv-zoom': 1 / zoom } as CSSProperties}>
      {guides.x !== undefined && <div className="snap-guide vertical" style={{ left: guides.x }} />}
      {guides.y !== undefined && <div className="snap-guide horizontal" style={{ top: guides.y }} />}
    </div>
  );
});

const Marquee = memo(function Marquee() {
  const marquee = useEditorState((state) => state.marquee);
  if (!marquee) return null;
  const { start, end } = marquee;
  return (
    <div
      className="marquee"
      style={{ left: Math.min(start.x, end.x), top: Math.min(start.y, end.y), width: Math.abs(end.x - start.x), height: Math.abs(end.y - start.y) }}
    />
  );
});

/**
 * The one transformed layer that carries the whole world: panning and zooming
 * change only its transform, set directly rather than through a render. Under
 * it lies the drawn layer with the nodes that have no card.
 *
 * While a drag or resize moves nodes over a resting view, the world is painted
 * with the page instead of on a layer of its own: as its own layer, every
 * moved line made the browser paint the whole layer again, which halved the
 * frame rate of a drag. The moving cards have layers of their own meanwhile.
 */
export const WorldLayer = memo(function WorldLayer({ drawn }: { drawn: DrawnLayer }) {
  const layer = useRef<HTMLDivElement>(null);
  const { store } = useEditor();
  const area = useCullArea(store);
  useLayoutEffect(() => {
    const world = layer.current!;
    const apply = ({ x, y, zoom }: Viewport) => {
      world.style.transform = `translate(${x}px, ${y}px) scale(${zoom})`;
    };
    apply(store.getState().viewport);
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport) apply(state.viewport);
      if (state.transforming !== previous.transforming) world.classList.toggle('nodes-moving', state.transforming === 'nodes');
    });
  }, [store]);
  return (
    <>
      <canvas className="canvas-drawn" data-drawn-layer ref={drawn.attach} />
      <div className="canvas-world" ref={layer}>
        <ConnectionLayer area={area} drawn={drawn} />
        <svg className="connection-layer lifted-lines" aria-hidden="true" ref={drawn.attachLines} />
        <VisibleNodes area={area} drawn={drawn} />
        <ConnectionPreview />
        <Guides />
        <Marquee />
      </div>
    </>
  );
});

/**
 * The stage's own pattern, fixed to the world. It is painted once per zoom
 * step on a layer larger than the stage and only transformed in between, so
 * that neither panning nor smooth zooming repaints it.
 */
export const Background = memo(function Background() {
  const layer = useRef<HTMLDivElement>(null);
  const { store } = useEditor();
  const mode = useEditorState((state) => state.content.backgroundMode);
  const painted = useEditorState((state) => patternZoom(state.viewport.zoom));
  const stage = useEditorState((state) => state.stage);
  const cell = CELL * painted;
  useLayoutEffect(() => {
    const apply = (viewport: Viewport) => {
      if (layer.current) layer.current.style.transform = patternTransform(viewport, painted);
    };
    apply(store.getState().viewport);
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport) apply(state.viewport);
    });
  }, [store, painted, mode]);
  if (mode !== 'dots' && mode !== 'lines') return null;
  return (
    <div
      ref={layer}
      className={`canvas-background ${mode}`}
      style={{ width: stage.width * OVERSIZE + 2 * cell, height: stage.height * OVERSIZE + 2 * cell, backgroundSize: `${cell}px ${cell}px` }}
    />
  );
});
