import { describe, expect, test } from 'vitest';
import { defaultChatMessage, newSession, type ChatEntry, type ChatSession } from './chatRecords';
import {
  branchOf,
  failedMessages,
  filterSessions,
  keepPartialAnswer,
  lastAnswerText,
  questionCount,
  requestMessages,
  retryPlan,
  titleAfterPrompt,
  updateSession,
  withoutSession,
} from './sessionRules';

const NOW = '2025-05-01T08:00:00.000Z';
const user = (id: string, text: string): ChatEntry => ({ id, role: 'user', text });
const answer = (id: string, text: string): ChatEntry => ({ id, role: 'assistant', text });

function counter(prefix: string) {
  let next = 0;
  return () => `${prefix}${(next += 1)}`;
}

const session = (id: string, title: string, messages: ChatEntry[] = [defaultChatMessage]): ChatSession => ({
  id,
  title,
  updatedAt: NOW,
  messages,
});

describe('titles', () => {
  test.each([
    ['a fresh session is named after its first question', '新对话', '写一个雨夜追凶的开场', '写一个雨夜追凶的开场'],
    ['only the first 24 code units', '新对话', '一二三四五六七八九十一二三四五六七八九十一二三四五六', '一二三四五六七八九十一二三四五六七八九十一二三四'],
    ['a named session keeps its name', '旧案重启', '继续写第二集', '旧案重启'],
    ['a branch of a fresh session keeps its branch name', '新对话 · 分支', '第二个问题', '新对话 · 分支'],
  ])('%s', (_case, title, prompt, expected) => {
    expect(titleAfterPrompt(title, prompt)).toBe(expected);
  });
});

describe('branching', () => {
  const source = session('s1', '新对话', [defaultChatMessage, user('q1', '问一'), answer('a1', '答一'), user('q2', '问二'), answer('a2', '答二')]);

  test('copies the messages up to and including the chosen one, each with a new id', () => {
    const branch = branchOf(source, 'a1', counter('n'), NOW)!;
    expect(branch.title).toBe('新对话 · 分支');
    expect(branch.updatedAt).toBe(NOW);
    expect(branch.messages.map((entry) => entry.text)).toEqual([defaultChatMessage.text, '问一', '答一']);
    const ids = [branch.id, ...branch.messages.map((entry) => entry.id)];
    expect(new Set(ids).size).toBe(4);
    expect(ids.some((id) => source.messages.some((entry) => entry.id === id))).toBe(false);
  });

  test('a message that is not in the session makes no branch', () => {
    expect(branchOf(source, 'missing', counter('n'), NOW)).toBeNull();
  });
});

test('the request of a first question is the welcome entry as assistant and the question as user', () => {
  const fresh = newSession('s', NOW);
  expect(requestMessages([...fresh.messages, user('q', '写第一集')])).toEqual([
    { role: 'assistant', content: defaultChatMessage.text },
    { role: 'user', content: '写第一集' },
  ]);
});

describe('retrying', () => {
  test('after an error entry, the question and the error are replaced', () => {
    const messages = [defaultChatMessage, user('q1', '问一'), answer('a1', '答一'), user('q2', '问二')];
    const failed = failedMessages(messages.slice(0, 3), messages[3], 'e', '模型没有返回有效内容');
    expect(failed.at(-1)!.text).toBe('服务连接失败：模型没有返回有效内容');
    expect(retryPlan(failed)).toEqual({ prompt: '问二', context: messages.slice(0, 3) });
  });

  test('a session without a question has nothing to retry', () => {
    expect(retryPlan([defaultChatMessage])).toBeNull();
  });
});

test('counts questions and finds the last answer', () => {
  const chat = session('s', 't', [defaultChatMessage, user('q1', '问一'), answer('a1', '答一'), user('q2', '问二')]);
  expect(questionCount(chat)).toBe(2);
  expect(lastAnswerText(chat)).toBe('答一');
  expect(lastAnswerText(session('s', 't', [user('q', '问')]))).toBeUndefined();
});

describe('searching', () => {
  const sessions = [
    session('a', 'NOIR 雨夜', [defaultChatMessage]),
    session('b', '新对话', [defaultChatMessage, user('q', '写一段 Cyberpunk 追逐戏')]),
    session('c', '角色小传'),
  ];

  test.each([
    ['a blank search lists all', '  ', ['a', 'b', 'c']],
    ['lower-case letters find an upper-case title', 'noir', ['a']],
    ['message texts count too, trimmed', ' cyberpunk ', ['b']],
    ['the welcome text is a message of every session', 'Tovani', ['a', 'b', 'c']],
    ['no match lists none', '不存在', []],
  ])('%s', (_case, search, ids) => {
    expect(filterSessions(sessions, search).map((item) => item.id)).toEqual(ids);
  });

  test('a session changed after a search is searched again', () => {
    expect(filterSessions(sessions, '第二集')).toEqual([]);
    const changed = updateSession(sessions, 'c', (item) => ({ ...item, messages: [...item.messages, user('q', '第二集大纲')] }));
    expect(filterSessions(changed, '第二集').map((item) => item.id)).toEqual(['c']);
  });
});

describe('the session list', () => {
  const list = [session('a', 'A'), session('b', 'B'), session('c', 'C')];

  test.each([
    ['deleting the active session activates the first remaining', 'a', 'a', ['b', 'c'], 'b'],
    ['deleting another keeps the active one', 'c', 'b', ['a', 'b'], 'b'],
  ])('%s', (_case, id, activeId, rest, nextActive) => {
    const next = withoutSession(list, id, activeId)!;
    expect(next.sessions.map((item) => item.id)).toEqual(rest);
    expect(next.activeId).toBe(nextActive);
  });

  test('the only session cannot be deleted', () => {
    expect(withoutSession([list[0]], 'a', 'a')).toBeNull();
  });

  test('an update to a deleted session is dropped', () => {
    expect(updateSession(list, 'gone', (item) => ({ ...item, title: 'x' }))).toBe(list);
  });
});

test('a stopped answer keeps its text under an id of its own', () => {
  const messages = [defaultChatMessage, user('q', '问'), answer('streaming', '答了一半')];
  const kept = keepPartialAnswer(messages, () => 'kept');
  expect(kept.at(-1)).toEqual(answer('kept', '答了一半'));
  expect(keepPartialAnswer(kept, () => 'other')).toBe(kept);
});
