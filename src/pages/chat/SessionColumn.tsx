import { memo, useMemo } from 'react';
import { Plus, Search, Trash2 } from 'lucide-react';
import { NEW_SESSION_TITLE, type ChatSession } from './chatRecords';
import { filterSessions, questionCount } from './sessionRules';

interface SessionRowProps {
  id: string;
  title: string;
  questions: number;
  active: boolean;
  canDelete: boolean;
  onChoose: (id: string) => void;
  onDelete: (id: string) => void;
}

// Only the row of a session that changed renders again while an answer streams.
const SessionRow = memo(function SessionRow({ id, title, questions, active, canDelete, onChoose, onDelete }: SessionRowProps) {
  return (
    <li className={active ? 'chat-session active' : 'chat-session'} aria-current={active ? 'true' : undefined}>
      <button type="button" className="chat-session-open" onClick={() => onChoose(id)}>
        <span className="chat-session-title">{title || NEW_SESSION_TITLE}</span>
        <span className="chat-session-count">{questions} 条提问</span>
      </button>
      <button
        type="button"
        className="icon-button chat-session-delete"
        title="删除对话"
        aria-label="删除对话"
        disabled={!canDelete}
        onClick={() => onDelete(id)}
      >
        <Trash2 size={15} />
      </button>
    </li>
  );
});

interface SessionColumnProps {
  sessions: ChatSession[];
  activeId: string;
  search: string;
  onSearch: (text: string) => void;
  onNew: () => void;
  onChoose: (id: string) => void;
  onDelete: (id: string) => void;
}

export function SessionColumn({ sessions, activeId, search, onSearch, onNew, onChoose, onDelete }: SessionColumnProps) {
  const listed = useMemo(() => filterSessions(sessions, search), [sessions, search]);
  return (
    <aside className="chat-sessions" aria-label="对话列表">
      <div className="chat-sessions-head">
        <h2>对话</h2>
        <button type="button" className="icon-button" title="新建对话" aria-label="新建对话" onClick={onNew}>
          <Plus size={17} />
        </button>
      </div>
      <label className="chat-search">
        <Search size={15} />
        <input value={search} placeholder="搜索对话" aria-label="搜索对话" onChange={(event) => onSearch(event.target.value)} />
      </label>
      <ul className="chat-session-list">
        {listed.map((session) => (
          <SessionRow
            key={session.id}
            id={session.id}
            title={session.title}
            questions={questionCount(session)}
            active={session.id === activeId}
            canDelete={sessions.length > 1}
            onChoose={onChoose}
            onDelete={onDelete}
          />
        ))}
      </ul>
    </aside>
  );
}
