import { Eye, Send, Trash2 } from 'lucide-react';
import { removeCapture } from '../../core/capture/captureActions';
import { captureFileName } from '../../core/capture/captureNames';
import type { CameraCapture } from '../../core/project/types';
import { useDesk } from '../../frame/deskContext';

/** One screenshot: thumbnail, name, and on hover delete, send and view. */
export function CaptureCard({ cameraId, capture, onOpen }: { cameraId: string; capture: CameraCapture; onOpen(capture: CameraCapture): void }) {
  const desk = useDesk();
  const { name } = capture;
  return (
    <figure className="capture-card">
      <button type="button" className="capture-thumb" onClick={() => onOpen(capture)}>
        <img src={capture.dataUrl} alt={`${name} 缩略图`} />
      </button>
      <figcaption>{name}</figcaption>
      <div className="capture-actions">
        <button type="button" aria-label={`删除截图 ${name}`} title="删除截图" onClick={() => removeCapture(desk.editor, cameraId, capture.id)}>
          <Trash2 size={13} aria-hidden />
        </button>
        <button
          type="button"
          aria-label={`发送到画布 ${name}`}
          title="发送到画布"
          onClick={() => desk.protocol.sendCaptures([{ dataUrl: capture.dataUrl, fileName: captureFileName(name) }])}
        >
          <Send size={13} aria-hidden />
        </button>
        <button type="button" aria-label={`查看截图 ${name}`} title="查看截图" onClick={() => onOpen(capture)}>
          <Eye size={13} aria-hidden />
        </button>
      </div>
    </figure>
  );
}
