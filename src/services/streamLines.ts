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

/** The text carried by one line of the chat stream, or "" when the line carries none. */
export function streamLineText(line: string): string {
  if (!line.startsWith('data:')) return '';
  const payload = line.slice(5).trim();
  if (!payload || payload === '[DONE]') return '';
  try {
    const text = (JSON.parse(payload) as { text?: unknown } | null)?.text;
    return typeof text === 'string' ? text : '';
  } catch {
    return '';
  }
}
