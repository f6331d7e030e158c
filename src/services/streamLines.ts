/**
 * Splits a byte stream into text lines. Pieces may end inside a multi-byte
 * character or inside a line; both are completed by the following piece.
 */
export class StreamLineSplitter {
  private readonly decoder = new TextDecoder('utf-8');
  private buffer = '';

  /** Takes the next piece of the body and returns the lines it completed. */
  push(piece: Uint8Array): string[] {
    this.buffer += this.decoder.decode(piece, { stream: true });
    const parts = this.buffer.split(/\r?\n/);
    this.buffer = parts.pop() ?? '';
    return parts;
  }

  /** Ends the stream: an unfinished last line still counts as a line. */
  finish(): string[] {
    const rest = this.buffer + this.decoder.decode();
    this.buffer = '';
    return rest ? [rest] : [];
  }
}

/** What one line of the chat stream says. */
export type StreamLine =
  | { kind: 'text'; text: string }
  /** The service's end marker: the model finished its answer. */
  | { kind: 'done' }
  /** Why the answer stopped before its end (or never began). */
  | { kind: 'error'; message: string };

function errorMessage(error: unknown): string {
  if (typeof error === 'string') return error;
  const message = error !== null && typeof error === 'object' ? (error as { message?: unknown }).message : undefined;
  return typeof message === 'string' ? message : '';
}

/** Reads one line of the chat stream; null for a line that says nothing. */
export function readStreamLine(line: string): StreamLine | null {
  if (!line.startsWith('data:')) return null;
  const payload = line.slice(5).trim();
  if (!payload) return null;
  if (payload === '[DONE]') return { kind: 'done' };
  let event: { text?: unknown; error?: unknown } | null;
  try {
    event = JSON.parse(payload) as { text?: unknown; error?: unknown } | null;
  } catch {
    return null;
  }
  if (typeof event?.text === 'string' && event.text) return { kind: 'text', text: event.text };
  const message = errorMessage(event?.error);
  return message ? { kind: 'error', message } : null;
}
