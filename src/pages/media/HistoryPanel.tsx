import { memo, useCallback, useLayoutEffect, useRef, useState } from 'react';
import { Clock } from 'lucide-react';
import { formatDateTime } from '../../util/dateTime';
import { promptOrPlaceholder, taskBadge, type GenerationTask } from './tasks';
import { visibleRows, type RowRange } from './visibleRows';

// Must match the row height in media.css: rows are placed by arithmetic, not measured.
const ROW_HEIGHT = 52;
const LIST_HEIGHT = 460;
const OVERSCAN = 6;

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
            {task.model || '自动选择模型'} · {formatDateTime(task.createdAt)}
          </span>
        </span>
        <Clock size={15} className="history-clock" aria-hidden="true" />
      </button>
    </li>
  );
});

/** Only the rows in view (and a few around them) are in the document, however long the history. */
function HistoryList({ tasks, onOpen }: Omit<HistoryPanelProps, 'historyLine'>) {
  const viewport = useRef<HTMLDivElement>(null);
  const frame = useRef(0);
  const [range, setRange] = useState<RowRange>(() => visibleRows(0, LIST_HEIGHT, tasks.length, ROW_HEIGHT, OVERSCAN));

  const measure = useCallback(() => {
    frame.current = 0;
    const element = viewport.current;
    if (!element) return;
    const next = visibleRows(element.scrollTop, element.clientHeight, tasks.length, ROW_HEIGHT, OVERSCAN);
    setRange((current) => (current.start === next.start && current.end === next.end ? current : next));
  }, [tasks.length]);

  useLayoutEffect(() => {
    measure();
    return () => cancelAnimationFrame(frame.current);
  }, [measure]);

  // Scrolling asks for one measurement per frame at most.
  const scrolled = () => {
    if (!frame.current) frame.current = requestAnimationFrame(measure);
  };

  // The rows left out stand as padding of the list, inside the scrolling box.
  return (
    <div ref={viewport} className="history-scroll" onScroll={scrolled}>
      <ul className="history-list" style={{ paddingTop: range.start * ROW_HEIGHT, paddingBottom: (tasks.length - range.end) * ROW_HEIGHT }}>
        {tasks.slice(range.start, range.end).map((task) => (
          <HistoryRow key={task.id} task={task} onOpen={onOpen} />
        ))}
      </ul>
    </div>
  );
}

export const HistoryPanel = memo(function HistoryPanel({ historyLine, tasks, onOpen }: HistoryPanelProps) {
  return (
    <section className="lab-panel history-panel" aria-labelledby="history-heading">
      <header className="lab-panel-head">
        <h2 id="history-heading">生成历史</h2>
        <span className="lab-count">{tasks.length} 条</span>
      </header>
      <p className="lab-hint">{historyLine}</p>
      {tasks.length === 0 ? <p className="lab-empty">还没有生成记录</p> : <HistoryList tasks={tasks} onOpen={onOpen} />}
    </section>
  );
});
