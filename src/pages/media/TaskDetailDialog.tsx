import { Modal } from '../../components/Modal';
import { canCancel, canRetry, progressText, taskAssets, type GenerationTask } from './tasks';

interface TaskDetailDialogProps {
  task: GenerationTask;
  busy: boolean;
  onClose: () => void;
  onCancel: (task: GenerationTask) => void;
  onRetry: (task: GenerationTask) => void;
  onChoose: (url: string) => void;
}

export function TaskDetailDialog({ task, busy, onClose, onCancel, onRetry, onChoose }: TaskDetailDialogProps) {
  const urls = taskAssets(task);
  return (
    <Modal title="生成任务详情" onClose={onClose}>
      <div className="task-detail">
        <dl className="task-facts">
          <dt>状态</dt>
          <dd>{task.status}</dd>
          <dt>模型</dt>
          <dd>{task.model || '自动选择模型'}</dd>
          <dt>进度</dt>
          <dd>{progressText(task)}</dd>
        </dl>
        <label className="lab-field">
          <span>提示词</span>
          <textarea rows={5} readOnly value={task.prompt} />
        </label>
        {task.error && (
          <p className="task-error" role="alert">
            {task.error}
          </p>
        )}
        {(canCancel(task) || canRetry(task)) && (
          <div className="task-actions">
            {canCancel(task) && (
              <button type="button" className="button secondary small" onClick={() => onCancel(task)}>
                取消任务
              </button>
            )}
            {canRetry(task) && (
              <button type="button" className="button primary small" disabled={busy} onClick={() => onRetry(task)}>
                重新生成
              </button>
            )}
          </div>
        )}
        {urls[0] &&
          (task.kind === 'video' ? (
            <video className="task-media" src={urls[0]} controls playsInline />
          ) : (
            <img className="task-media" src={urls[0]} alt="生成结果" />
          ))}
        {task.kind === 'image' && urls.length > 1 && (
          <div className="task-grid">
            {urls.map((url, index) => (
              <button key={url} type="button" onClick={() => onChoose(url)}>
                <img src={url} alt={`批量结果 ${index + 1}`} />
              </button>
            ))}
          </div>
        )}
      </div>
    </Modal>
  );
}
