import { beforeEach, describe, expect, test, vi } from 'vitest';
import { apiFetch, apiRequest } from '../api';
import { DEFAULT_CHAT_SYSTEM_PROMPT, EMPTY_STREAM_ERROR, generateChat, generateText, streamChat } from './chat';

vi.mock('../api', () => ({ apiFetch: vi.fn(), apiRequest: vi.fn() }));

const fetchMock = vi.mocked(apiFetch);
const requestMock = vi.mocked(apiRequest);

function streamedResponse(pieces: Uint8Array[]): Response {
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      pieces.forEach((piece) => controller.enqueue(piece));
      controller.close();
    },
  });
  return new Response(body, { status: 200 });
}

const bytes = (text: string) => new TextEncoder().encode(text);
const messages = [{ role: 'user' as const, content: '你好' }];

beforeEach(() => {
  fetchMock.mockReset();
  requestMock.mockReset();
});

describe('streamChat', () => {
  test('reports the answer so far for each text line and returns the whole answer', async () => {
    const all = bytes('data: {"text":"你"}\n\ndata: {"text":"好"}\ndata: [DONE]\n');
    // the second piece starts inside "好"
    fetchMock.mockResolvedValue(streamedResponse([all.slice(0, 38), all.slice(38)]));
    const seen: string[] = [];
    const result = await streamChat(null, messages, (text) => seen.push(text));
    expect(seen).toEqual(['你', '你好']);
    expect(result).toEqual({ text: '你好', mode: 'live' });
  });

  test('reads on after [DONE] and takes a last line without a line break', async () => {
    fetchMock.mockResolvedValue(streamedResponse([bytes('data: [DONE]\r\n'), bytes('data:{"text":"尾"}')]));
    await expect(streamChat(null, messages, () => {})).resolves.toMatchObject({ text: '尾' });
  });

  test('sends the conversation body with the options given', async () => {
    fetchMock.mockResolvedValue(streamedResponse([bytes('data: {"text":"x"}\n')]));
    const signal = new AbortController().signal;
    await streamChat(null, messages, () => {}, undefined, signal, { temperature: 0, maxTokens: 0 });
    expect(fetchMock).toHaveBeenCalledWith('/ai/text/stream', {
      method: 'POST',
      json: { system: DEFAULT_CHAT_SYSTEM_PROMPT, messages, temperature: 0 },
      signal,
      direct: true,
    });
  });

  test('an answer without text fails', async () => {
    fetchMock.mockResolvedValue(streamedResponse([bytes(': keep-alive\ndata: {"text":""}\ndata: [DONE]\n')]));
    await expect(streamChat(null, messages, () => {})).rejects.toThrow(EMPTY_STREAM_ERROR);
  });

  test.each([
    [JSON.stringify({ error: { message: '余额不足' }, message: '次要' }), 402, '余额不足'],
    [JSON.stringify({ message: '模型不可用' }), 503, '模型不可用'],
    ['<html>bad gateway</html>', 502, '请求失败 502'],
  ])('an error status fails with the service message (%s)', async (body, status, message) => {
    fetchMock.mockResolvedValue(new Response(body, { status }));
    await expect(streamChat(null, messages, () => {})).rejects.toThrow(message);
  });
});

describe('generateText and generateChat', () => {
  test.each([
    [{ choices: [{ message: { content: '答案' } }] }, '答案'],
    [{ choices: [{ message: { content: '' } }] }, ''],
    [{ choices: [{ message: { content: null } }] }, '未收到内容'],
    [{}, '未收到内容'],
  ])('reads %j as %j', async (answer, text) => {
    requestMock.mockResolvedValue(answer);
    await expect(generateText(null, 'p', 's')).resolves.toEqual({ text, mode: 'live' });
  });

  test('a single prompt sends prompt and system', async () => {
    requestMock.mockResolvedValue({});
    await generateText(null, '改写', '你是编辑');
    expect(requestMock).toHaveBeenCalledWith('/ai/text', { method: 'POST', json: { prompt: '改写', system: '你是编辑' }, signal: undefined });
  });

  test('a conversation sends temperature when given and maxTokens only when not zero', async () => {
    requestMock.mockResolvedValue({});
    await generateChat(null, messages, 'sys', undefined, { temperature: 0.7, maxTokens: 512 });
    await generateChat(null, messages);
    expect(requestMock.mock.calls.map(([, options]) => options?.json)).toEqual([
      { system: 'sys', messages, temperature: 0.7, maxTokens: 512 },
      { system: DEFAULT_CHAT_SYSTEM_PROMPT, messages },
    ]);
  });
});
