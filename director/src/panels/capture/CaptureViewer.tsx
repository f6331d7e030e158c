import { Download, X, ZoomIn, ZoomOut } from 'lucide-react';
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { createPortal } from 'react-dom';
import { canDrag, steppedZoom } from '../../core/capture/viewerZoom';
import { captureFileName } from '../../core/capture/captureNames';
import type { CameraCapture } from '../../core/project/types';

/** The large view of one screenshot ("相机截图查看器"), with zoom, drag and download. */
export function CaptureViewer({ capture, onClose }: { capture: CameraCapture; onClose(): void }) {
  const [zoom, setZoom] = useState(1);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const drag = useRef<{ x: number; y: number; from: { x: number; y: number } } | null>(null);

  useEffect(() => {
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', closeOnEscape);
    return () => window.removeEventListener('keydown', closeOnEscape);
  }, [onClose]);

  const zoomTo = (steps: number) => {
    const next = steppedZoom(zoom, steps);
    setZoom(next);
    if (!canDrag(next)) setOffset({ x: 0, y: 0 });
  };
  const startDrag = (event: ReactPointerEvent) => {
    if (!canDrag(zoom)) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY, from: offset };
  };
  const moveDrag = (event: ReactPointerEvent) => {
    const start = drag.current;
    if (start) setOffset({ x: start.from.x + event.clientX - start.x, y: start.from.y + event.clientY - start.y });
  };
  const download = () => {
    const link = document.createElement('a');
    link.href = capture.dataUrl;
    link.download = captureFileName(capture.name);
    link.click();
  };

  // On the page itself: inside the inspector, whose panel makes its own containing block, the
  // full-window overlay would be squeezed into the panel.
  return createPortal(
    <div className="capture-viewer" role="dialog" aria-label="相机截图查看器" onClick={(event) => event.target === event.currentTarget && onClose()}>
      <div className="capture-viewer-bar">
        <span>{capture.name}</span>
        <button type="button" aria-label="放大图片" title="放大图片" onClick={() => zoomTo(1)}>
          <ZoomIn size={16} aria-hidden />
        </button>
        <button type="button" aria-label="缩小图片" title="缩小图片" onClick={() => zoomTo(-1)}>
          <ZoomOut size={16} aria-hidden />
        </button>
        <button type="button" aria-label="下载图片" title="下载图片" onClick={download}>
          <Download size={16} aria-hidden />
        </button>
        <button type="button" aria-label="关闭相机截图查看器" title="关闭" onClick={onClose}>
          <X size={16} aria-hidden />
        </button>
      </div>
      <img
        className="capture-viewer-picture"
        src={capture.dataUrl}
        alt={capture.name}
        draggable={false}
        style={{ transform: `translate(${offset.x}px, ${offset.y}px) scale(${zoom})`, cursor: canDrag(zoom) ? 'grab' : 'default' }}
        onWheel={(event) => zoomTo(event.deltaY < 0 ? 1 : -1)}
        onPointerDown={startDrag}
        onPointerMove={moveDrag}
        onPointerUp={() => (drag.current = null)}
        onPointerCancel={() => (drag.current = null)}
      />
    </div>,
    document.body,
  );
}
