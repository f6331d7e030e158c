import { memo, useLayoutEffect, useRef, type CSSProperties } from 'react';
import type { Viewport } from '../../core/types';
import { stableCullArea, visibleNodeIds } from '../../state/derived';
import { ConnectionLayer, ConnectionPreview } from '../connections/ConnectionLayer';
import { useEditor, useEditorState } from '../editorContext';
import { NodeLayer } from '../nodes/NodeItem';

const VisibleNodes = memo(function VisibleNodes() {
  const ids = useEditorState((state) => visibleNodeIds(state.content.nodes, stableCullArea(state)));
  return <NodeLayer ids={ids} />;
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
 * change only its transform, set directly rather than through a render.
 */
export const WorldLayer = memo(function WorldLayer() {
  const layer = useRef<HTMLDivElement>(null);
  const { store } = useEditor();
  useLayoutEffect(() => {
    const apply = ({ x, y, zoom }: Viewport) => {
      layer.current!.style.transform = `translate(${x}px, ${y}px) scale(${zoom})`;
    };
    apply(store.getState().viewport);
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport) apply(state.viewport);
    });
  }, [store]);
  return (
    <div className="canvas-world" ref={layer}>
      <ConnectionLayer />
      <VisibleNodes />
      <ConnectionPreview />
      <Guides />
      <Marquee />
    </div>
  );
});

/**
 * The stage's own pattern, fixed to the world. It is drawn once per zoom on a
 * layer one cell larger than the stage and moved by less than a cell while
 * panning, so that panning never repaints it.
 */
export const Background = memo(function Background() {
  const layer = useRef<HTMLDivElement>(null);
  const { store } = useEditor();
  const mode = useEditorState((state) => state.content.backgroundMode);
  const zoom = useEditorState((state) => state.viewport.zoom);
  const stage = useEditorState((state) => state.stage);
  const cell = 48 * zoom;
  useLayoutEffect(() => {
    const apply = ({ x, y }: Viewport) => {
      if (!layer.current) return;
      const shift = (value: number) => (((value % cell) + cell) % cell) - cell;
      layer.current.style.transform = `translate(${shift(x)}px, ${shift(y)}px)`;
    };
    apply(store.getState().viewport);
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport) apply(state.viewport);
    });
  }, [store, cell, mode]);
  if (mode !== 'dots' && mode !== 'lines') return null;
  return (
    <div
      ref={layer}
      className={`canvas-background ${mode}`}
      style={{ width: stage.width + 2 * cell, height: stage.height + 2 * cell, backgroundSize: `${cell}px ${cell}px` }}
    />
  );
});
