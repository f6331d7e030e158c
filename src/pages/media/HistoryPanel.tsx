import { memo } from 'react';
import { Clock } from 'lucide-react';
import { localDateTime, promptOrPlaceholder, taskBadge, type GenerationTask } from './tasks';

interface HistoryPanelProps {
  historyLine: string;
  tasks: readonly GenerationTask[];
  onOpen: (task: GenerationTask) => void;
}

// A row renders again only when its own task changed: a refresh brings back
// the same objects for unchanged tasks.
const HistoryRow = memo(function HistoryRow({ task, onOpen }: { task: GenerationTask; onOpen: (task: GenerationTask) => void }) {
  const badge = taskBadge(task);
  return (
    <li>
      <button type="button" className="history-row" onClick={() => onOpen(task)}>
        <span className={`task-badge ${badge.tone}`}>{badge.text}</span>
        <span className="history-text">
          <strong>{promptOrPlaceholder(task)}</strong>
          <span>
            {task.model || '自动选择模型'} · {localDateTime(task.createdAt)}
          </span>
        </span>
        <Clock size={15} className="history-clock" aria-hidden="true" />
      </button>
    </li>
  );
});

export const HistoryPanel = memo(function HistoryPanel({ historyLine, tasks, onOpen }: HistoryPanelProps) {
  return (
    <section className="lab-panel history-panel" aria-labelledby="history-heading">
      <header className="lab-panel-head">
        <h2 id="history-heading">生成历史</h2>
        <span className="lab-count">{tasks.length} 条</span>
      </header>
      <p className="lab-hint">{historyLine}</p>
      {tasks.length === 0 ? (
        <p className="lab-empty">还没有生成记录</p>
      ) : (
        <ul className="history-list">
          {tasks.map((task) => (
            <HistoryRow key={task.id} task={task} onOpen={onOpen} />
          ))}
        </ul>
      )}
    </section>
  );
});
