import { useRef } from 'react';
import type { ChatEntry } from './chatRecords';
import { MessageBubble, ThinkingBubble } from './MessageBubble';
import { useFollowEnd } from './useFollowEnd';

interface MessageStreamProps {
  sessionId: string;
  messages: ChatEntry[];
  thinking: boolean;
  busy: boolean;
  onCopy: (text: string) => void;
  onBranch: (id: string) => void;
}

export function MessageStream({ sessionId, messages, thinking, busy, onCopy, onBranch }: MessageStreamProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const content = useRef<HTMLDivElement>(null);
  useFollowEnd(scroller, content, `${sessionId}:${messages.length}:${busy}`);
  return (
    <div className="chat-stream" ref={scroller}>
      <div className="chat-stream-content" ref={content}>
        {messages.map((entry) => (
          <MessageBubble key={entry.id} entry={entry} onCopy={onCopy} onBranch={onBranch} />
        ))}
        {thinking && <ThinkingBubble />}
      </div>
    </div>
  );
}
