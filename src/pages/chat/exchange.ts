import type { ChatMessage, GenerateResult } from '../../services';
import { userMessage } from '../../util/failureText';
import type { ChatEntry } from './chatRecords';
import { answeredMessages, failedMessages, requestMessages, streamingMessages } from './sessionRules';

/** The two ways of asking the model, already bound to the page's system prompt and temperature. */
export interface AnswerServices {
  stream(messages: ChatMessage[], onText: (textSoFar: string) => void, signal: AbortSignal): Promise<GenerateResult>;
  plain(messages: ChatMessage[], signal: AbortSignal): Promise<GenerateResult>;
}

export interface Exchange {
  context: ChatEntry[];
  question: ChatEntry;
  services: AnswerServices;
  /** Aborted when the user stops the answer or leaves the page. */
  signal: AbortSignal;
  /** Replaces the messages of the session the question was asked in. */
  setMessages(messages: ChatEntry[]): void;
  newId(): string;
}

/**
 * Fetches one answer: streamed, or in one piece when streaming fails. A
 * stopped answer writes nothing more and reports nothing; what it streamed
 * stays where the stream put it.
 */
export async function runExchange({ context, question, services, signal, setMessages, newId }: Exchange): Promise<void> {
  const request = requestMessages([...context, question]);
  let result: GenerateResult;
  try {
    try {
      result = await services.stream(
        request,
        (textSoFar) => signal.aborted || setMessages(streamingMessages(context, question, textSoFar)),
        signal,
      );
    } catch {
      if (signal.aborted) return;
      result = await services.plain(request, signal);
    }
  } catch (failure) {
    if (!signal.aborted) setMessages(failedMessages(context, question, newId(), userMessage(failure)));
    return;
  }
  if (signal.aborted) return;
  setMessages(answeredMessages(context, question, newId(), result.text ?? '', result.incomplete));
}
