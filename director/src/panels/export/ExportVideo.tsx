import { X } from 'lucide-react';
import { useStore } from 'zustand';
import { exportProgress } from '../../export/exportProgress';
import { useDeskState } from '../../frame/deskContext';
import { axisOverlayReach } from '../cameras/AxisOverlay';

// Beside the left sidebar when the panels are shown, at the view's edge otherwise.
const LEFT_BESIDE_PANELS = 232;
const LEFT_EDGE = 16;
const GAP = 12;

/** The running export's progress over the 3D view, with its cancel button. */
export function ExportProgressBar() {
  const { done, total, cancel } = useStore(exportProgress);
  const panelsShown = useDeskState((state) => !state.viewportPanelsCollapsed);
  if (!cancel) return null;
  const percent = total > 0 ? Math.round((done / total) * 100) : 0;
  return (
    <div
      className="export-progress"
      role="status"
      aria-label="视频导出进度"
      style={{ left: panelsShown ? LEFT_BESIDE_PANELS : LEFT_EDGE, right: axisOverlayReach(panelsShown) + GAP }}
    >
      <span>
        正在导出视频 {done} / {total} 帧
      </span>
      <div className="export-progress-track" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
        <div className="export-progress-fill" style={{ width: `${percent}%` }} />
      </div>
      <button type="button" aria-label="取消导出" title="取消导出" onClick={cancel}>
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
