import { apiFetch, apiRequest } from '../api';
import { StreamLineSplitter, readStreamLine } from './streamLines';
import type { CallerSettings, ChatGenerationOptions, ChatMessage, GenerateResult } from './types';

export const DEFAULT_CHAT_SYSTEM_PROMPT = '你是专业的中国漫剧编剧顾问，回答具体、可执行。';
export const NO_CONTENT_TEXT = '未收到内容';
export const EMPTY_STREAM_ERROR = '模型没有返回有效内容';
/** Why an answer stopped when the stream ended with neither its end marker nor a reason. */
export const STREAM_CUT_MESSAGE = '回答中断：连接在回答结束前断开，已保留收到的部分';
export const STREAM_LOST_ERROR = '与服务的连接中断，没有收到回答，请重试';

interface TextCompletion {
  choices?: Array<{ message?: { content?: string | null } }>;
}

function completionText(answer: TextCompletion): string {
  return answer?.choices?.[0]?.message?.content ?? NO_CONTENT_TEXT;
}

function conversationBody(messages: ChatMessage[], system: string, options: ChatGenerationOptions) {
  return {
    system,
    messages,
    ...(options.temperature !== undefined ? { temperature: options.temperature } : {}),
    ...(options.maxTokens ? { maxTokens: options.maxTokens } : {}),
  };
}

export async function generateText(
  _settings: CallerSettings,
  prompt: string,
  system: string,
  signal?: AbortSignal,
): Promise<GenerateResult> {
  const answer = await apiRequest<TextCompletion>('/ai/text', { method: 'POST', json: { prompt, system }, signal });
  return { text: completionText(answer), mode: 'live' };
}

export async function generateChat(
  _settings: CallerSettings,
  messages: ChatMessage[],
  system = DEFAULT_CHAT_SYSTEM_PROMPT,
  signal?: AbortSignal,
  options: ChatGenerationOptions = {},
): Promise<GenerateResult> {
  const answer = await apiRequest<TextCompletion>('/ai/text', {
    method: 'POST',
    json: conversationBody(messages, system, options),
    signal,
  });
  return { text: completionText(answer), mode: 'live' };
}

async function failureMessage(response: Response): Promise<string> {
  let decoded: { error?: { message?: string }; message?: string } = {};
  try {
    decoded = JSON.parse(await response.text()) ?? {};
  } catch {
    decoded = {};
  }
  return decoded.error?.message || decoded.message || `请求失败 ${response.status}`;
}

/**
 * Streams a chat answer; `onText` receives the whole answer so far each time
 * more of it arrives. Inside the desktop host the relay hands over the body
 * only once it is complete, so the callback then fires for all lines at once.
 * Only an answer that ends with the end marker is complete; one that broke off
 * resolves with its partial text and `incomplete` saying why, and one that
 * brought no text at all fails with that reason.
 */
export async function streamChat(
  _settings: CallerSettings,
  messages: ChatMessage[],
  onText: (textSoFar: string) => void,
  system = DEFAULT_CHAT_SYSTEM_PROMPT,
  signal?: AbortSignal,
  options: ChatGenerationOptions = {},
): Promise<GenerateResult> {
  const response = await apiFetch('/ai/text/stream', {
    method: 'POST',
    json: conversationBody(messages, system, options),
    signal,
    direct: true,
  });
  if (!response.ok || !response.body) throw new Error(await failureMessage(response));

  let text = '';
  let finished = false;
  let stopReason: string | undefined;
  const consume = (lines: string[]) => {
    for (const line of lines) {
      const read = readStreamLine(line);
      if (read?.kind === 'done') finished = true;
      if (read?.kind === 'error') stopReason ??= read.message;
      if (read?.kind !== 'text') continue;
      text += read.text;
      onText(text);
    }
  };

  const splitter = new StreamLineSplitter();
  const reader = response.body.getReader();
  let connectionLost = false;
  for (;;) {
    let piece: ReadableStreamReadResult<Uint8Array>;
    try {
      piece = await reader.read();
    } catch (error) {
      // Stopping is the caller's own doing; a dropped connection keeps what arrived.
      if (signal?.aborted) throw error;
      connectionLost = true;
      break;
    }
    if (piece.done) break;
    consume(splitter.push(piece.value));
  }
  consume(splitter.finish());

  if (!text) throw new Error(stopReason ?? (connectionLost ? STREAM_LOST_ERROR : EMPTY_STREAM_ERROR));
  const incomplete = stopReason ?? (finished ? undefined : STREAM_CUT_MESSAGE);
  return incomplete ? { text, mode: 'live', incomplete } : { text, mode: 'live' };
}
