import { useEffect, useMemo, useRef } from 'react';
import { MINIMAP_HEIGHT, MINIMAP_WIDTH, minimapFrame, minimapNodeRect, minimapPress, minimapScale } from '../../core/minimap';
import { useEditor, useEditorState } from '../editorContext';

/** The overview in the corner: nodes drawn on a canvas when they change, the visible frame as a box. */
export function MiniMap() {
  const editor = useEditor();
  const nodes = useEditorState((state) => state.content.nodes);
  const viewport = useEditorState((state) => state.viewport);
  const stage = useEditorState((state) => state.stage);
  const canvas = useRef<HTMLCanvasElement>(null);
  const map = useMemo(() => minimapScale(nodes), [nodes]);

  useEffect(() => {
    const context = canvas.current?.getContext('2d');
    if (!context) return;
    const ratio = window.devicePixelRatio || 1;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, MINIMAP_WIDTH, MINIMAP_HEIGHT);
    context.globalAlpha = 0.8;
    for (const node of nodes) {
      const rect = minimapNodeRect(map, node);
      context.fillStyle = rect.color;
      context.beginPath();
      context.roundRect(rect.x, rect.y, rect.width, rect.height, 1);
      context.fill();
    }
  }, [nodes, map]);

  const frame = minimapFrame(map, viewport, stage);
  const ratio = typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1;
  return (
    <div
      className="minimap"
      data-overlay
      aria-label="小地图"
      onPointerDown={(event) => {
        const box = event.currentTarget.getBoundingClientRect();
        const state = editor.store.getState();
        editor.setViewport(minimapPress(map, { x: event.clientX - box.left, y: event.clientY - box.top }, state.viewport, state.stage));
      }}
    >
      <canvas ref={canvas} width={MINIMAP_WIDTH * ratio} height={MINIMAP_HEIGHT * ratio} />
      <div className="minimap-frame" style={{ left: frame.x, top: frame.y, width: frame.width, height: frame.height }} />
    </div>
  );
}
