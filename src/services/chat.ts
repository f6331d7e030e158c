import { apiFetch, apiRequest } from '../api';
import { StreamLineSplitter, streamLineText } from './streamLines';
import type { CallerSettings, ChatGenerationOptions, ChatMessage, GenerateResult } from './types';

export const DEFAULT_CHAT_SYSTEM_PROMPT = '你是专业的中国漫剧编剧顾问，回答具体、可执行。';
export const NO_CONTENT_TEXT = '未收到内容';
export const EMPTY_STREAM_ERROR = '模型没有返回有效内容';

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
  const consume = (lines: string[]) => {
    for (const line of lines) {
      const piece = streamLineText(line);
      if (!piece) continue;
      text += piece;
      onText(text);
    }
  };

  const splitter = new StreamLineSplitter();
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    consume(splitter.push(value));
  }
  consume(splitter.finish());

  if (!text) throw new Error(EMPTY_STREAM_ERROR);
  return { text, mode: 'live' };
}
