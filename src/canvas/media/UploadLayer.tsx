import { useLayoutEffect, useRef } from 'react';
import { useStore } from 'zustand';
import type { Rect, Viewport } from '../core/types';
import { useEditor, useEditorState } from '../view/editorContext';
import type { UploadEntry, UploadTracker } from './uploadProgress';

function UploadCard({ entry }: { entry: UploadEntry }) {
  const node = useEditorState((state) => (entry.nodeId ? state.content.nodes.find((candidate) => candidate.id === entry.nodeId) : undefined));
  const rect: Rect | undefined = node ? { ...node.position, width: node.width, height: node.height } : entry.rect;
  if (!rect) return null;
  const percent = Math.round(entry.fraction * 100);
  return (
    <div
      className={node ? 'upload-card over-node' : 'upload-card'}
      style={{ transform: `translate(${rect.x}px, ${rect.y}px)`, width: rect.width, height: rect.height }}
      role="progressbar"
      aria-label={`正在上传 ${entry.name}`}
      aria-valuenow={percent}
    >
      <div className="upload-box">
        <span className="upload-name">{entry.name}</span>
        <span className="upload-percent">{`正在上传 ${percent}%`}</span>
        <span className="upload-bar">
          <i style={{ width: `${percent}%` }} />
        </span>
      </div>
    </div>
  );
}

/** Uploads under way, drawn in world units over the nodes they will fill. */
export function UploadLayer({ tracker }: { tracker: UploadTracker }) {
  const uploads = useStore(tracker.store, (state) => state.uploads);
  const layer = useRef<HTMLDivElement>(null);
  const { store } = useEditor();
  const shown = uploads.length > 0;
  useLayoutEffect(() => {
    if (!shown) return;
    // Follows pan and zoom the way the world layer does: by its transform alone.
    const apply = ({ x, y, zoom }: Viewport) => {
      if (layer.current) layer.current.style.transform = `translate(${x}px, ${y}px) scale(${zoom})`;
    };
    apply(store.getState().viewport);
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport) apply(state.viewport);
    });
  }, [store, shown]);
  if (!shown) return null;
  return (
    <div className="upload-layer" ref={layer} data-overlay>
      {uploads.map((entry) => (
        <UploadCard key={entry.id} entry={entry} />
      ))}
    </div>
  );
}
