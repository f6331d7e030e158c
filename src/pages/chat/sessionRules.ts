import type { ChatMessage } from '../../services';
import {
  BRANCH_SUFFIX,
  FAILED_ANSWER_PREFIX,
  NEW_SESSION_TITLE,
  STREAMING_ENTRY_ID,
  TITLE_LENGTH,
  type ChatEntry,
  type ChatSession,
} from './chatRecords';

/** A session keeps its title once it has one; only a fresh one is named after its first question. */
export function titleAfterPrompt(title: string, prompt: string): string {
  return title === NEW_SESSION_TITLE ? prompt.slice(0, TITLE_LENGTH) : title;
}

export function requestMessages(entries: ChatEntry[]): ChatMessage[] {
  return entries.map((entry) => ({ role: entry.role, content: entry.text }));
}

// Message lists are replaced, never changed in place: while an answer streams
// the session column counts only the list that changed, not all of them per piece.
const questionCounts = new WeakMap<ChatEntry[], number>();

export function questionCount(session: ChatSession): number {
  let count = questionCounts.get(session.messages);
  if (count === undefined) {
    count = session.messages.reduce((sum, entry) => sum + (entry.role === 'user' ? 1 : 0), 0);
    questionCounts.set(session.messages, count);
  }
  return count;
}

function lastIndexOfRole(messages: ChatEntry[], role: ChatEntry['role']): number {
  for (let index = messages.length - 1; index >= 0; index -= 1) if (messages[index].role === role) return index;
  return -1;
}

export function lastAnswerText(session: ChatSession): string | undefined {
  return session.messages[lastIndexOfRole(session.messages, 'assistant')]?.text;
}

/** What retrying sends: the last question again, with everything before it as the context. */
export function retryPlan(messages: ChatEntry[]): { prompt: string; context: ChatEntry[] } | null {
  const index = lastIndexOfRole(messages, 'user');
  if (index < 0) return null;
  return { prompt: messages[index].text, context: messages.slice(0, index) };
}

/** A copy of the session up to and including the chosen message, every entry with a new id. */
export function branchOf(session: ChatSession, messageId: string, newId: () => string, now: string): ChatSession | null {
  const index = session.messages.findIndex((entry) => entry.id === messageId);
  if (index < 0) return null;
  return {
    id: newId(),
    title: session.title + BRANCH_SUFFIX,
    updatedAt: now,
    messages: session.messages.slice(0, index + 1).map((entry) => ({ ...entry, id: newId() })),
  };
}

/** Changes one session of the list; a session that is gone (deleted meanwhile) takes nothing. */
export function updateSession(sessions: ChatSession[], id: string, change: (session: ChatSession) => ChatSession): ChatSession[] {
  const index = sessions.findIndex((session) => session.id === id);
  if (index < 0) return sessions;
  const next = sessions.slice();
  next[index] = change(sessions[index]);
  return next;
}

/** The list without the session and the session to show next; null while it is the only one. */
export function withoutSession(
  sessions: ChatSession[],
  id: string,
  activeId: string,
): { sessions: ChatSession[]; activeId: string } | null {
  if (sessions.length <= 1) return null;
  const rest = sessions.filter((session) => session.id !== id);
  if (rest.length === sessions.length) return null;
  return { sessions: rest, activeId: id === activeId ? rest[0].id : activeId };
}

// Lower-cased texts per session object: sessions are never changed in place,
// so while an answer streams only the session it changes is read again.
const searchTexts = new WeakMap<ChatSession, string[]>();

function lowerTexts(session: ChatSession): string[] {
  let texts = searchTexts.get(session);
  if (!texts) {
    texts = [session.title, ...session.messages.map((entry) => entry.text)].map((text) => text.toLowerCase());
    searchTexts.set(session, texts);
  }
  return texts;
}

export function filterSessions(sessions: ChatSession[], search: string): ChatSession[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return sessions;
  return sessions.filter((session) => lowerTexts(session).some((text) => text.includes(needle)));
}

// The answer entry in its successive states, always after the context and the question.

export function streamingMessages(context: ChatEntry[], question: ChatEntry, textSoFar: string): ChatEntry[] {
  return [...context, question, { id: STREAMING_ENTRY_ID, role: 'assistant', text: textSoFar }];
}

export function answeredMessages(
  context: ChatEntry[],
  question: ChatEntry,
  answerId: string,
  text: string,
  incomplete?: string,
): ChatEntry[] {
  const answer: ChatEntry = { id: answerId, role: 'assistant', text };
  return [...context, question, incomplete ? { ...answer, incomplete } : answer];
}

export function failedMessages(context: ChatEntry[], question: ChatEntry, answerId: string, message: string): ChatEntry[] {
  return [...context, question, { id: answerId, role: 'assistant', text: FAILED_ANSWER_PREFIX + message }];
}

/**
 * A stopped answer keeps the text that arrived as an ordinary entry: left
 * with the provisional id it would collide with the next answer's.
 */
export function keepPartialAnswer(messages: ChatEntry[], newId: () => string): ChatEntry[] {
  if (!messages.some((entry) => entry.id === STREAMING_ENTRY_ID)) return messages;
  return messages.map((entry) => (entry.id === STREAMING_ENTRY_ID ? { ...entry, id: newId() } : entry));
}
