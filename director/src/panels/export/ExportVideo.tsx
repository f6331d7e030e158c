import { Film, X } from 'lucide-react';
import { useStore } from 'zustand';
import { exportProgress } from '../../export/exportProgress';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { deskFeatures } from '../../frame/features';

/** "导出视频到画布" with the last export's error line under it. */
export function ExportVideoButton() {
  const desk = useDesk();
  const exporting = useDeskState((state) => state.timelineExporting);
  const error = useStore(exportProgress, (progress) => progress.error);
  const { exportVideo } = deskFeatures;
  return (
    <div className="export-video">
      <button type="button" className="export-button" disabled={exporting || !exportVideo} onClick={() => void exportVideo?.(desk)}>
        <Film size={14} aria-hidden />
        {exporting ? '正在导出…' : '导出视频到画布'}
      </button>
      {error && (
        <p className="export-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

/** The running export's progress over the 3D view, with its cancel button. */
export function ExportProgressBar() {
  const { done, total, cancel } = useStore(exportProgress);
  if (!cancel) return null;
  const percent = total > 0 ? Math.round((done / total) * 100) : 0;
  return (
    <div className="export-progress" role="status" aria-label="视频导出进度">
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
