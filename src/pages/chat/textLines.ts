/**
 * Cuts a text after every line feed, each piece keeping its own: joined again
 * they are the text, and shown as blocks with preserved white space they look
 * like the text in one block.
 */
export function textLines(text: string): string[] {
  const lines: string[] = [];
  let start = 0;
  for (let end = text.indexOf('\n'); end !== -1; end = text.indexOf('\n', start)) {
    lines.push(text.slice(start, end + 1));
    start = end + 1;
  }
  if (start < text.length) lines.push(text.slice(start));
  return lines;
}

/** The finished lines of a growing text and the line still being written. */
export function settledAndOpen(text: string): { settled: string; open: string } {
  const cut = text.lastIndexOf('\n') + 1;
  return { settled: text.slice(0, cut), open: text.slice(cut) };
}
