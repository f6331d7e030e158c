import { useState } from 'react';
import { useDeskState } from '../../frame/deskContext';
import { CameraCaptureSection, CaptureOverview } from '../capture/CameraCaptures';
import { ExportVideoButton } from '../export/ExportVideo';

const TABS = ['属性', '摄像机截图'] as const;
type Tab = (typeof TABS)[number];

/** The camera inspector ("摄像机") of the active camera position. */
export function CameraInspector() {
  const cameraId = useDeskState((state) => state.project.activeCameraId);
  const [tab, setTab] = useState<Tab>('属性');
  if (!cameraId) return null;
  return (
    <div className="inspector">
      <header className="inspector-header">摄像机</header>
      <div className="inspector-tabs" role="tablist" aria-label="摄像机面板标签">
        {TABS.map((name) => (
          <button key={name} type="button" role="tab" aria-selected={tab === name} onClick={() => setTab(name)}>
            {name}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-label={tab}>
        {tab === '属性' && (
          <>
            <CameraCaptureSection cameraId={cameraId} />
            <ExportVideoButton />
          </>
        )}
        {tab === '摄像机截图' && <CaptureOverview />}
      </div>
    </div>
  );
}
