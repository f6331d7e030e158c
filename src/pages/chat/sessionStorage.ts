import { newSession, type ChatEntry, type ChatSession } from './chatRecords';
import { keepPartialAnswer } from './sessionRules';

/** An older release kept every user's sessions under one key; it is removed, never read. */
export const LEGACY_SESSIONS_KEY = 'tovani-chat-sessions-v1';
export const MAX_STORED_SESSIONS = 20;

export type SessionStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export function sessionsKey(userId: string | undefined): string {
  return `tovani-chat-sessions-v2:${userId || 'anonymous'}`;
}

function isEntry(value: unknown): value is ChatEntry {
  const entry = value as ChatEntry | null;
  return (
    !!entry &&
    typeof entry === 'object' &&
    typeof entry.id === 'string' &&
    (entry.role === 'user' || entry.role === 'assistant') &&
    typeof entry.text === 'string'
  );
}

function isSession(value: unknown): value is ChatSession {
  const session = value as ChatSession | null;
  return (
    !!session &&
    typeof session === 'object' &&
    typeof session.id === 'string' &&
    typeof session.title === 'string' &&
    Array.isArray(session.messages) &&
    session.messages.every(isEntry)
  );
}

// A page left while an answer was streaming stored it under the provisional
// id; it is an ordinary answer now.
function settled(session: ChatSession, newId: () => string): ChatSession {
  const messages = keepPartialAnswer(session.messages, newId);
  return messages === session.messages ? session : { ...session, messages };
}

/** The stored list, or one new session when nothing usable is stored. */
export function readSessions(stored: string | null, newId: () => string, now: string): ChatSession[] {
  let value: unknown;
  try {
    value = stored === null ? null : JSON.parse(stored);
  } catch {
    value = null;
  }
  const sessions = Array.isArray(value) ? value.filter(isSession).map((session) => settled(session, newId)) : [];
  return sessions.length ? sessions : [newSession(newId(), now)];
}

// Each session's JSON per session object. Sessions are replaced, never
// changed in place, so while an answer streams only the session it changes is
// serialised again and a write costs the same however long the others are.
const sessionJson = new WeakMap<ChatSession, string>();

function jsonOf(session: ChatSession): string {
  let json = sessionJson.get(session);
  if (json === undefined) {
    json = JSON.stringify(session);
    sessionJson.set(session, json);
  }
  return json;
}

export function serializeSessions(sessions: ChatSession[]): string {
  return `[${sessions.slice(0, MAX_STORED_SESSIONS).map(jsonOf).join(',')}]`;
}

/**
 * Writes the first sessions of the list under the user's key. A refused
 * write (a full store) throws and leaves the value stored before untouched.
 */
export function writeSessions(storage: SessionStorage, userId: string | undefined, sessions: ChatSession[]): void {
  storage.removeItem(LEGACY_SESSIONS_KEY);
  storage.setItem(sessionsKey(userId), serializeSessions(sessions));
}
