import { X } from 'lucide-react';
import { useStore } from 'zustand';
import { exportProgress } from '../../export/exportProgress';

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
