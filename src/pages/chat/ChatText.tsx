import { memo } from 'react';
import { settledAndOpen, textLines } from './textLines';

const Line = memo(function Line({ text }: { text: string }) {
  return <div className="chat-line">{text}</div>;
});

// Renders again only when a line is finished, not at every streamed piece.
const SettledLines = memo(function SettledLines({ text }: { text: string }) {
  return textLines(text).map((line, index) => <Line key={index} text={line} />);
});

/**
 * A message's text as one block per line. While an answer streams only its
 * open last line changes, so the browser lays out that line again rather than
 * the whole answer, and the cost of a piece stays the same as the answer grows.
 */
export function ChatText({ text }: { text: string }) {
  const { settled, open } = settledAndOpen(text);
  return (
    <div className="chat-text">
      <SettledLines text={settled} />
      {open && <div className="chat-line">{open}</div>}
    </div>
  );
}
