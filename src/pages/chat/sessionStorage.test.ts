import { describe, expect, test } from 'vitest';
import { defaultChatMessage, type ChatSession } from './chatRecords';
import { LEGACY_SESSIONS_KEY, readSessions, sessionsKey, writeSessions, type SessionStorage } from './sessionStorage';

const NOW = '2025-05-01T08:00:00.000Z';
const ids = () => {
  let next = 0;
  return () => `id${(next += 1)}`;
};
const session = (id: string): ChatSession => ({ id, title: id, updatedAt: NOW, messages: [defaultChatMessage] });

function memoryStorage(): SessionStorage & { values: Map<string, string> } {
  const values = new Map<string, string>();
  return {
    values,
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, value),
    removeItem: (key) => void values.delete(key),
  };
}

test('keys are per user, "anonymous" without one', () => {
  expect(sessionsKey('u1')).toBe('tovani-chat-sessions-v2:u1');
  expect(sessionsKey(undefined)).toBe('tovani-chat-sessions-v2:anonymous');
});

describe('reading', () => {
  test.each([
    ['nothing stored', null],
    ['not JSON', '{oops'],
    ['not an array', '{"id":"a"}'],
    ['an empty array', '[]'],
    ['only unusable items', '[1, {"id":"x"}]'],
  ])('%s gives one new session', (_case, stored) => {
    const sessions = readSessions(stored, ids(), NOW);
    expect(sessions).toEqual([{ id: 'id1', title: '新对话', updatedAt: NOW, messages: [defaultChatMessage] }]);
  });

  test('a stored list is read in its order; an answer left streaming becomes an ordinary one', () => {
    const streaming = { ...session('b'), messages: [defaultChatMessage, { id: 'streaming', role: 'assistant', text: '半句' }] };
    const sessions = readSessions(JSON.stringify([session('a'), streaming]), ids(), NOW);
    expect(sessions.map((item) => item.id)).toEqual(['a', 'b']);
    expect(sessions[1].messages[1]).toEqual({ id: 'id1', role: 'assistant', text: '半句' });
  });
});

describe('writing', () => {
  test('keeps the first 20 of 21 sessions and removes the older release key', () => {
    const storage = memoryStorage();
    storage.setItem(LEGACY_SESSIONS_KEY, '[]');
    const list = Array.from({ length: 21 }, (_, index) => session(`s${index}`));
    writeSessions(storage, 'u1', list);
    expect(storage.values.has(LEGACY_SESSIONS_KEY)).toBe(false);
    const stored = JSON.parse(storage.getItem('tovani-chat-sessions-v2:u1')!) as ChatSession[];
    expect(stored.map((item) => item.id)).toEqual(list.slice(0, 20).map((item) => item.id));
    // reopened, the one at the end is gone
    expect(readSessions(storage.getItem(sessionsKey('u1')), ids(), NOW)).toHaveLength(20);
  });

  test('a changed session is written as it is now, the unchanged ones as before', () => {
    const storage = memoryStorage();
    const list = [session('a'), session('b')];
    writeSessions(storage, 'u1', list);
    const changed = [list[0], { ...list[1], title: '改过' }];
    writeSessions(storage, 'u1', changed);
    expect(JSON.parse(storage.getItem(sessionsKey('u1'))!)).toEqual(changed);
  });

  test('a refused write throws and leaves the stored list as it was', () => {
    const storage = memoryStorage();
    writeSessions(storage, 'u1', [session('a')]);
    const before = storage.getItem(sessionsKey('u1'));
    const full = {
      ...storage,
      setItem: () => {
        throw new DOMException('quota', 'QuotaExceededError');
      },
    };
    expect(() => writeSessions(full, 'u1', [session('a'), session('b')])).toThrow('quota');
    expect(storage.getItem(sessionsKey('u1'))).toBe(before);
  });
});
