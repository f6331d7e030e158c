import { useState } from 'react';
import { allCaptures } from '../../core/capture/captureStore';
import { clearCaptures } from '../../core/capture/captureActions';
import { captureFileName } from '../../core/capture/captureNames';
import type { CameraCapture } from '../../core/project/types';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { CaptureCard } from './CaptureCard';
import { CaptureViewer } from './CaptureViewer';
import { captureActiveCamera } from './takeCapture';

function CaptureGrid({ cameraId, captures }: { cameraId: string; captures: CameraCapture[] }) {
  const [open, setOpen] = useState<CameraCapture | null>(null);
  return (
    <>
      <div className="capture-grid">
        {captures.map((capture) => (
          <CaptureCard key={capture.id} cameraId={cameraId} capture={capture} onOpen={setOpen} />
        ))}
      </div>
      {open && <CaptureViewer capture={open} onClose={() => setOpen(null)} />}
    </>
  );
}

/** "相机截图" in the camera inspector: a shot of the active camera position and its screenshots. */
export function CameraCaptureSection({ cameraId }: { cameraId: string }) {
  const desk = useDesk();
  const ready = useDeskState((state) => state.capturesReady);
  const captures = useDeskState((state) => state.cameraCaptures[cameraId]?.captures);
  const [error, setError] = useState<string | null>(null);
  return (
    <section className="inspector-section" aria-label="相机截图">
      <h3>相机截图</h3>
      <button type="button" className="capture-button" disabled={!ready} onClick={() => setError(captureActiveCamera(desk))}>
        当前机位截图
      </button>
      {error && (
        <p className="capture-error" role="alert">
          {error}
        </p>
      )}
      {captures?.length ? (
        <CaptureGrid cameraId={cameraId} captures={captures} />
      ) : (
        <p className="capture-empty">当前还没有机位截图，可先从当前机位生成一张预览。</p>
      )}
    </section>
  );
}

/** The "摄像机截图" tab: every camera position's screenshots, to clear or send all at once. */
export function CaptureOverview() {
  const desk = useDesk();
  const ready = useDeskState((state) => state.capturesReady);
  const cameras = useDeskState((state) => state.project.cameras);
  const sets = useDeskState((state) => state.cameraCaptures);
  const withShots = cameras.filter((camera) => (sets[camera.id]?.captures.length ?? 0) > 0);
  const sendAll = () => {
    const captures = allCaptures(desk.editor.getState());
    if (captures.length > 0) desk.protocol.sendCaptures(captures.map(({ dataUrl, name }) => ({ dataUrl, fileName: captureFileName(name) })));
  };
  return (
    <div className="capture-overview">
      <div className="capture-overview-list">
        {withShots.length === 0 && <p className="capture-empty">暂无摄像机截图</p>}
        {withShots.map((camera) => (
          <section key={camera.id} className="inspector-section" aria-label={`${camera.name}截图`}>
            <h3>{camera.name}截图</h3>
            <CaptureGrid cameraId={camera.id} captures={sets[camera.id].captures} />
          </section>
        ))}
      </div>
      <footer className="capture-overview-footer">
        <button type="button" disabled={!ready} onClick={() => clearCaptures(desk.editor)}>
          清空全部
        </button>
        <button type="button" className="primary" disabled={!ready} onClick={sendAll}>
          发送到画布
        </button>
      </footer>
    </div>
  );
}
