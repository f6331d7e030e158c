import { LoaderCircle } from 'lucide-react';
import { ProgressBar } from './ProgressBar';
import { canCancel, isPendingTask, progressText, promptOrPlaceholder, type GenerationTask } from './tasks';

const SHOWN_PENDING = 6;

export function PendingPanel({ tasks, onCancel }: { tasks: readonly GenerationTask[]; onCancel: (task: GenerationTask) => void }) {
  const pending = tasks.filter(isPendingTask);
  if (pending.length === 0) return null;
  return (
    <section className="lab-panel pending-panel" aria-labelledby="pending-heading">
      <header className="lab-panel-head">
        <h2 id="pending-heading">
          <LoaderCircle size={16} className="spin" aria-hidden="true" />
          正在生成
        </h2>
        <span className="lab-count">{pending.length} 个任务</span>
      </header>
      <p className="lab-hint">本地服务会自动轮询，完成后立即写入素材库</p>
      <ul className="pending-list">
        {pending.slice(0, SHOWN_PENDING).map((task) => (
          <li key={task.id} className="pending-item">
            <div className="pending-text">
              <strong>{promptOrPlaceholder(task)}</strong>
              <span>{task.model || '自动选择模型'}</span>
            </div>
            <ProgressBar task={task} />
            <span className="pending-progress">{progressText(task)}</span>
            {canCancel(task) && (
              <button type="button" className="button secondary small" onClick={() => onCancel(task)}>
                取消
              </button>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}
