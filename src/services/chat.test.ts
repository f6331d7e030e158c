import { beforeEach, describe, expect, test, vi } from 'vitest';
import { apiFetch, apiRequest } from '../api';
import {
  DEFAULT_CHAT_SYSTEM_PROMPT,
  EMPTY_STREAM_ERROR,
  STREAM_CUT_MESSAGE,
  STREAM_LOST_ERROR,
  generateChat,
  generateText,
  streamChat,
} from './chat';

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

  const cut = '回答中断：模型服务断开了连接，已保留收到的部分';
  test.each([
    ['a finished answer is complete', 'data: {"text":"完"}\n\ndata: [DONE]\n\n', {}],
    ['a cut answer keeps its text with the reason sent', `data: {"text":"完"}\n\ndata: {"error":"${cut}"}\n\n`, { incomplete: cut }],
    ['an answer that just stops is incomplete too', 'data: {"text":"完"}\n\n', { incomplete: STREAM_CUT_MESSAGE }],
    ['a reason wins over a later end marker', `data: {"text":"完"}\ndata: {"error":"${cut}"}\ndata: [DONE]\n`, { incomplete: cut }],
  ])('%s', async (_name, body, extra) => {
    fetchMock.mockResolvedValue(streamedResponse([bytes(body)]));
    await expect(streamChat(null, messages, () => {})).resolves.toEqual({ text: '完', mode: 'live', ...extra });
  });

  test('a connection dropped mid-answer keeps what arrived; one dropped before any text fails in Chinese', async () => {
    // Each read takes the next piece; the one after the last fails as a dropped connection does.
    const dropped = (pieces: Uint8Array[]) =>
      new Response(
        new ReadableStream<Uint8Array>({
          pull(controller) {
            const piece = pieces.shift();
            if (piece) controller.enqueue(piece);
            else controller.error(new TypeError('network error'));
          },
        }),
      );
    fetchMock.mockResolvedValueOnce(dropped([bytes('data: {"text":"半"}\n')]));
    await expect(streamChat(null, messages, () => {})).resolves.toEqual({ text: '半', mode: 'live', incomplete: STREAM_CUT_MESSAGE });
    fetchMock.mockResolvedValueOnce(dropped([]));
    await expect(streamChat(null, messages, () => {})).rejects.toThrow(STREAM_LOST_ERROR);
  });

  test('stopping by the caller is passed on as it is', async () => {
    const controller = new AbortController();
    let sent = false;
    const stopped = new ReadableStream<Uint8Array>({
      pull(stream) {
        if (!sent) {
          sent = true;
          stream.enqueue(bytes('data: {"text":"半"}\n'));
          return;
        }
        controller.abort();
        stream.error(new DOMException('aborted', 'AbortError'));
      },
    });
    fetchMock.mockResolvedValue(new Response(stopped));
    await expect(streamChat(null, messages, () => {}, undefined, controller.signal)).rejects.toThrow('aborted');
  });

  test('a stream that stops before any text fails with its reason', async () => {
    fetchMock.mockResolvedValue(streamedResponse([bytes('data: {"error":"模型服务长时间没有继续回答"}\n\n')]));
    await expect(streamChat(null, messages, () => {})).rejects.toThrow('模型服务长时间没有继续回答');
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
