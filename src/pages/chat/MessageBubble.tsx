import { memo } from 'react';
import { CircleAlert, Copy, GitBranch, Sparkles } from 'lucide-react';
import type { ChatEntry } from './chatRecords';
import { ChatText } from './ChatText';

interface MessageBubbleProps {
  entry: ChatEntry;
  onCopy: (text: string) => void;
  onBranch: (id: string) => void;
}

// Entries are replaced, never changed in place: while an answer streams only
// its own bubble renders again.
export const MessageBubble = memo(function MessageBubble({ entry, onCopy, onBranch }: MessageBubbleProps) {
  if (entry.role === 'user') {
    return (
      <article className="chat-message user">
        <div className="chat-bubble">
          <ChatText text={entry.text} />
        </div>
      </article>
    );
  }
  return (
    <article className="chat-message assistant">
      <span className="chat-mark" aria-hidden="true">
        <Sparkles size={15} />
      </span>
      <div className="chat-bubble">
        <ChatText text={entry.text} />
        {entry.incomplete && (
          <p className="chat-incomplete" role="note">
            <CircleAlert size={14} />
            {entry.incomplete}
          </p>
        )}
        <div className="chat-message-actions">
          <button type="button" className="chat-action" title="复制回答" aria-label="复制回答" onClick={() => onCopy(entry.text)}>
            <Copy size={13} />
          </button>
          <button type="button" className="chat-action" title="从这里创建分支对话" onClick={() => onBranch(entry.id)}>
            <GitBranch size={13} />
            分支
          </button>
        </div>
      </div>
    </article>
  );
});

export function ThinkingBubble() {
  return (
    <article className="chat-message assistant thinking" aria-live="polite">
      <span className="chat-mark" aria-hidden="true">
        <Sparkles size={15} />
      </span>
      <div className="chat-bubble">
        正在构思<span className="chat-ellipsis" aria-hidden="true" />
      </div>
    </article>
  );
}
