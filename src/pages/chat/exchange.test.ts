import { describe, expect, test, vi } from 'vitest';
import type { GenerateResult } from '../../services';
import { defaultChatMessage, type ChatEntry } from './chatRecords';
import { runExchange, type AnswerServices } from './exchange';

const question: ChatEntry = { id: 'q', role: 'user', text: '写第一集' };
const context = [defaultChatMessage];

function run(services: Partial<AnswerServices>, controller = new AbortController()) {
  const written: ChatEntry[][] = [];
  const full: AnswerServices = {
    stream: services.stream ?? (() => Promise.reject(new Error('no stream'))),
    plain: services.plain ?? (() => Promise.reject(new Error('no plain answer'))),
  };
  const done = runExchange({
    context,
    question,
    services: full,
    signal: controller.signal,
    setMessages: (messages) => written.push(messages),
    newId: () => 'answer',
  });
  return { done, written, last: () => written.at(-1)!.slice(1) };
}

const live = (text: string, incomplete?: string): GenerateResult => ({ text, mode: 'live', ...(incomplete ? { incomplete } : {}) });

describe('runExchange', () => {
  test('streams into the provisional entry, then writes the final answer', async () => {
    const { done, written, last } = run({
      stream: async (messages, onText) => {
        expect(messages).toEqual([
          { role: 'assistant', content: defaultChatMessage.text },
          { role: 'user', content: '写第一集' },
        ]);
        onText('第一');
        onText('第一场');
        return live('第一场');
      },
    });
    await done;
    expect(written.map((messages) => messages.at(-1))).toEqual([
      { id: 'streaming', role: 'assistant', text: '第一' },
      { id: 'streaming', role: 'assistant', text: '第一场' },
      { id: 'answer', role: 'assistant', text: '第一场' },
    ]);
    expect(last()).toEqual([question, { id: 'answer', role: 'assistant', text: '第一场' }]);
  });

  test('a failed stream falls back to the plain answer', async () => {
    const plain = vi.fn(async () => live('完整回答'));
    const { done, last } = run({ plain });
    await done;
    expect(plain).toHaveBeenCalledTimes(1);
    expect(last()[1]).toEqual({ id: 'answer', role: 'assistant', text: '完整回答' });
  });

  test('when both fail the answer says so, with the failure in Chinese', async () => {
    const { done, last } = run({ plain: () => Promise.reject(new Error('模型没有返回有效内容')) });
    await done;
    expect(last()[1]).toEqual({ id: 'answer', role: 'assistant', text: '服务连接失败：模型没有返回有效内容' });
  });

  test('an answer that broke off keeps its text with the reason beside it', async () => {
    const { done, last } = run({ stream: async () => live('前半段', '回答中断：模型服务断开了连接，已保留收到的部分') });
    await done;
    expect(last()[1]).toEqual({
      id: 'answer',
      role: 'assistant',
      text: '前半段',
      incomplete: '回答中断：模型服务断开了连接，已保留收到的部分',
    });
  });

  test('a stopped answer writes nothing after the stop and never falls back', async () => {
    const controller = new AbortController();
    const plain = vi.fn(async () => live('不该出现'));
    const { done, written } = run(
      {
        stream: (_messages, onText, signal) =>
          new Promise((_resolve, reject) => {
            onText('一半');
            controller.abort();
            onText('一半多');
            reject(signal.reason);
          }),
        plain,
      },
      controller,
    );
    await done;
    expect(plain).not.toHaveBeenCalled();
    expect(written.map((messages) => messages.at(-1)!.text)).toEqual(['一半']);
  });
});
