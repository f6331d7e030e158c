import { useEffect, useMemo, useRef, useState } from 'react';
import { generateChat, streamChat } from '../../services';
import { useStudio } from '../../store/studio';
import { copyText } from '../../util/clipboard';
import { downloadText } from '../../util/download';
import { pageStorage } from '../../util/pageStorage';
import { randomId } from '../../util/randomId';
import { chatSystemPrompt, newSession, type ChatEntry, type ChatSession } from './chatRecords';
import { EXPORT_MIME_TYPE, exportFileName, sessionMarkdown } from './chatExport';
import { runExchange, type AnswerServices } from './exchange';
import { saveFailureText } from './saveFailure';
import { branchOf, keepPartialAnswer, lastAnswerText, retryPlan, titleAfterPrompt, updateSession, withoutSession } from './sessionRules';
import { readSessions, sessionsKey, writeSessions } from './sessionStorage';
import { throttledSave } from './throttledSave';

export const DEFAULT_TEMPERATURE = 0.8;
// A streamed answer is written once a second, not at every piece: each write
// serialises every stored session, tens of milliseconds for a full list.
const SAVE_INTERVAL_MS = 1000;

const nowIso = () => new Date().toISOString();

interface RunningAnswer {
  controller: AbortController;
  sessionId: string;
}

/** The chat page's state and actions for the signed-in user (give the page `key={userId}`). */
export function useChat(userId: string | undefined) {
  const settings = useStudio((store) => store.settings);
  const [storage] = useState(pageStorage);
  const [opened] = useState(() => readSessions(storage.getItem(sessionsKey(userId)), randomId, nowIso()));
  const [sessions, setSessions] = useState(opened);
  const [chosenId, setChosenId] = useState(opened[0].id);
  const [input, setInput] = useState('');
  const [search, setSearch] = useState('');
  const [temperature, setTemperature] = useState(DEFAULT_TEMPERATURE);
  /** The session whose answer is being fetched; set while the page is busy. */
  const [answeringIn, setAnsweringIn] = useState<string | undefined>();
  const [saveFailure, setSaveFailure] = useState<string | null>(null);
  const running = useRef<RunningAnswer | null>(null);
  const flushNextSave = useRef(false);

  const saver = useMemo(
    () =>
      throttledSave<ChatSession[]>({
        write: (list) => writeSessions(storage, userId, list),
        onOutcome: (failure) => setSaveFailure(failure ? saveFailureText(failure) : null),
        intervalMs: SAVE_INTERVAL_MS,
        now: () => performance.now(),
        setTimer: (run, ms) => setTimeout(run, ms),
        clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
      }),
    [storage, userId],
  );

  useEffect(() => {
    if (sessions === opened) return;
    saver.save(sessions);
    if (flushNextSave.current) {
      flushNextSave.current = false;
      saver.flush();
    }
  }, [sessions, opened, saver]);

  // Leaving the page abandons a running answer and writes what it streamed;
  // a closing window gets the same write.
  useEffect(() => {
    const flush = () => saver.flush();
    const flushWhenHidden = () => document.visibilityState === 'hidden' && saver.flush();
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', flushWhenHidden);
    return () => {
      window.removeEventListener('pagehide', flush);
      document.removeEventListener('visibilitychange', flushWhenHidden);
      running.current?.controller.abort();
      running.current = null;
      saver.flush();
    };
  }, [saver]);

  const active = sessions.find((session) => session.id === chosenId) ?? sessions[0];

  const services: AnswerServices = {
    stream: (messages, onText, signal) => streamChat(settings, messages, onText, chatSystemPrompt, signal, { temperature }),
    plain: (messages, signal) => generateChat(settings, messages, chatSystemPrompt, signal, { temperature }),
  };

  function changeSession(id: string, change: (session: ChatSession) => ChatSession) {
    setSessions((list) => updateSession(list, id, (session) => ({ ...change(session), updatedAt: nowIso() })));
  }

  async function runPrompt(prompt: string, context: ChatEntry[]) {
    const text = prompt.trim();
    if (!active || !text || running.current) return;
    const sessionId = active.id;
    const question: ChatEntry = { id: randomId(), role: 'user', text };
    const answer: RunningAnswer = { controller: new AbortController(), sessionId };
    running.current = answer;
    changeSession(sessionId, (session) => ({ ...session, title: titleAfterPrompt(session.title, text), messages: [...context, question] }));
    setInput('');
    setAnsweringIn(sessionId);
    try {
      await runExchange({
        context,
        question,
        services,
        signal: answer.controller.signal,
        setMessages: (messages) => changeSession(sessionId, (session) => ({ ...session, messages })),
        newId: randomId,
      });
    } finally {
      if (running.current === answer) {
        running.current = null;
        flushNextSave.current = true;
        setAnsweringIn(undefined);
      }
    }
  }

  /** Ends the running answer at once; the text it streamed stays as an ordinary answer. */
  function stop() {
    const answer = running.current;
    if (!answer) return;
    running.current = null;
    answer.controller.abort();
    setSessions((list) =>
      updateSession(list, answer.sessionId, (session) => {
        const messages = keepPartialAnswer(session.messages, randomId);
        return messages === session.messages ? session : { ...session, messages };
      }),
    );
    flushNextSave.current = true;
    setAnsweringIn(undefined);
  }

  function send() {
    if (active) void runPrompt(input, active.messages);
  }

  function retry() {
    const plan = active && retryPlan(active.messages);
    if (plan) void runPrompt(plan.prompt, plan.context);
  }

  function startSession() {
    const session = newSession(randomId(), nowIso());
    setSessions((list) => [session, ...list]);
    setChosenId(session.id);
    setInput('');
  }

  function branchFrom(messageId: string) {
    const branch = active && branchOf(active, messageId, randomId, nowIso());
    if (!branch) return;
    setSessions((list) => [branch, ...list]);
    setChosenId(branch.id);
  }

  function remove(id: string) {
    const next = withoutSession(sessions, id, active.id);
    if (!next) return;
    // Nothing would show the answer of a session that is gone.
    if (running.current?.sessionId === id) stop();
    setSessions((list) => withoutSession(list, id, active.id)?.sessions ?? list);
    setChosenId(next.activeId);
  }

  function exportActive() {
    downloadText(exportFileName(active.title), sessionMarkdown(active), EXPORT_MIME_TYPE);
  }

  function copyLastAnswer() {
    const text = lastAnswerText(active);
    if (text !== undefined) copyText(text);
  }

  function saveAgain() {
    saver.save(sessions);
    saver.flush();
  }

  return {
    settings,
    sessions,
    active,
    input,
    search,
    temperature,
    busy: answeringIn !== undefined,
    answeringIn,
    saveFailure,
    setInput,
    setSearch,
    setTemperature,
    choose: setChosenId,
    send,
    stop,
    retry,
    startSession,
    branchFrom,
    remove,
    exportActive,
    copyLastAnswer,
    saveAgain,
  };
}

export type ChatState = ReturnType<typeof useChat>;
