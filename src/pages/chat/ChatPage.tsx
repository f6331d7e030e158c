import { useRef } from 'react';
import { PageHead } from '../../components/PageHead';
import { copyText } from '../../util/clipboard';
import { ChatToolbar } from './ChatToolbar';
import { Composer } from './Composer';
import { MessageStream } from './MessageStream';
import { QuickPrompts } from './QuickPrompts';
import { SessionColumn } from './SessionColumn';
import { questionCount } from './sessionRules';
import { useChat } from './useChat';
import { useStableCallback } from './useStableCallback';
import './chat.css';

interface ChatPageProps {
  /** Give the page `key={userId}` as well: each user has sessions of their own. */
  userId: string | undefined;
  onOpenSettings: () => void;
}

export function ChatPage({ userId, onOpenSettings }: ChatPageProps) {
  const chat = useChat(userId);
  const field = useRef<HTMLTextAreaElement>(null);
  const branchFrom = useStableCallback(chat.branchFrom);
  const remove = useStableCallback(chat.remove);
  const { active } = chat;
  const chatModel = chat.settings.chatModel;

  function pickPrompt(text: string) {
    chat.setInput(text);
    field.current?.focus();
  }

  return (
    <section className="page chat-page">
      <PageHead
        title="AI 创作搭档"
        subtitle="多轮讨论故事、角色、节奏和画面。"
        actions={
          <>
            <span className={chatModel ? 'chat-model' : 'chat-model unset'}>{chatModel || '未设置对话模型'}</span>
            {!chatModel && (
              <button type="button" className="button secondary small" onClick={onOpenSettings}>
                配置模型
              </button>
            )}
          </>
        }
      />
      {chat.saveFailure && (
        <div className="callout failure chat-save-failure" role="alert">
          <span>{chat.saveFailure}</span>
          <button type="button" className="button secondary small" onClick={chat.saveAgain}>
            重新保存
          </button>
        </div>
      )}
      <div className="chat-layout">
        <SessionColumn
          sessions={chat.sessions}
          activeId={active.id}
          search={chat.search}
          onSearch={chat.setSearch}
          onNew={chat.startSession}
          onChoose={chat.choose}
          onDelete={remove}
        />
        <div className="chat-main">
          <ChatToolbar
            title={active.title}
            messageCount={active.messages.length}
            temperature={chat.temperature}
            onTemperature={chat.setTemperature}
            onCopyLast={chat.copyLastAnswer}
            onExport={chat.exportActive}
          />
          <MessageStream
            sessionId={active.id}
            messages={active.messages}
            thinking={chat.answeringIn === active.id}
            busy={chat.busy}
            onCopy={copyText}
            onBranch={branchFrom}
          />
          <QuickPrompts onPick={pickPrompt} />
          <Composer
            fieldRef={field}
            input={chat.input}
            busy={chat.busy}
            canRetry={questionCount(active) > 0}
            onInput={chat.setInput}
            onSend={chat.send}
            onStop={chat.stop}
            onRetry={chat.retry}
          />
        </div>
      </div>
    </section>
  );
}
