import type { RefObject } from 'react';
import { RotateCcw, Sparkles, X } from 'lucide-react';
import { isSubmitEnter } from '../../util/enterKey';

interface ComposerProps {
  fieldRef: RefObject<HTMLTextAreaElement | null>;
  input: string;
  busy: boolean;
  canRetry: boolean;
  onInput: (text: string) => void;
  onSend: () => void;
  onStop: () => void;
  onRetry: () => void;
}

export function Composer({ fieldRef, input, busy, canRetry, onInput, onSend, onStop, onRetry }: ComposerProps) {
  return (
    <div className="chat-composer">
      <textarea
        ref={fieldRef}
        value={input}
        placeholder="说说你的想法…"
        aria-label="对话输入"
        onChange={(event) => onInput(event.target.value)}
        onKeyDown={(event) => {
          if (!isSubmitEnter(event)) return;
          event.preventDefault();
          onSend();
        }}
      />
      <div className="chat-composer-foot">
        <span className="chat-hint">Enter 发送 · Shift + Enter 换行</span>
        {canRetry && (
          <button type="button" className="button secondary small" title="重新生成最后一条回答" disabled={busy} onClick={onRetry}>
            <RotateCcw size={14} />
            重试
          </button>
        )}
        {busy ? (
          <button type="button" className="chat-send stop" title="停止生成" aria-label="停止生成" onClick={onStop}>
            <X size={18} />
          </button>
        ) : (
          <button type="button" className="chat-send" title="发送消息" aria-label="发送消息" disabled={!input.trim()} onClick={onSend}>
            <Sparkles size={18} />
          </button>
        )}
      </div>
    </div>
  );
}
