import { memo, type CSSProperties } from 'react';
import { stableCullArea, visibleNodeIds } from '../../state/derived';
import { ConnectionLayer, ConnectionPreview } from '../connections/ConnectionLayer';
import { useEditorState } from '../editorContext';
import { NodeLayer } from '../nodes/NodeItem';

const VisibleNodes = memo(function VisibleNodes() {
  const ids = useEditorState((state) => visibleNodeIds(state.content.nodes, stableCullArea(state)));
  return <NodeLayer ids={ids} />;
});

const Guides = memo(function Guides() {
  const guides = useEditorState((state) => state.guides);
  return (
    <>
      {guides.x !== undefined && <div className="snap-guide vertical" style={{ left: guides.x }} />}
      {guides.y !== undefined && <div className="snap-guide horizontal" style={{ top: guides.y }} />}
    </>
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

/** The one transformed layer that carries the whole world: panning and zooming change only its transform. */
export const WorldLayer = memo(function WorldLayer() {
  const { x, y, zoom } = useEditorState((state) => state.viewport);
  const style = { transform: `translate(${x}px, ${y}px) scale(${zoom})`, '--inv-zoom': 1 / zoom } as CSSProperties;
  return (
    <div className="canvas-world" style={style}>
      <ConnectionLayer />
      <VisibleNodes />
      <ConnectionPreview />
      <Guides />
      <Marquee />
    </div>
  );
});

/** The stage's own pattern, fixed to the world. */
export const Background = memo(function Background() {
  const { x, y, zoom } = useEditorState((state) => state.viewport);
  const mode = useEditorState((state) => state.content.backgroundMode);
  if (mode !== 'dots' && mode !== 'lines') return null;
  const cell = 48 * zoom;
  return (
    <div
      className={`canvas-background ${mode}`}
      style={{ backgroundSize: `${cell}px ${cell}px`, backgroundPosition: `${x}px ${y}px` }}
    />
  );
});
