import { CircleCheck, CircleX } from 'lucide-react';
import type { Note } from './notes';

export function NoteLine({ note }: { note: Note }) {
  if (!note.text) return null;
  const error = note.tone === 'error';
  return (
    <p className={error ? 'lab-note error' : 'lab-note'} role={error ? 'alert' : 'status'}>
      {error ? <CircleX size={15} aria-hidden="true" /> : <CircleCheck size={15} aria-hidden="true" />}
      <span>{note.text}</span>
    </p>
  );
}
