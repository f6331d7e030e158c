/** The buttons of the script tool row and the text each one inserts. */
export const SCRIPT_TOOLS: { label: string; text: string }[] = [
  { label: '场景', text: '场景 1  内景 · 地点 · 日\n\n' },
  { label: '动作', text: '动作：' },
  { label: '角色', text: '角色名\n' },
  { label: '对白', text: '角色名\n（情绪/动作）\n对白：' },
  { label: '旁白', text: '旁白：' },
];

export interface Insertion {
  value: string;
  caret: number;
}

/** `text` put in place of the selection from `start` to `end`, with the caret just after it. */
export function insertText(value: string, start: number, end: number, text: string): Insertion {
  const from = Math.max(0, Math.min(start, end, value.length));
  const to = Math.min(value.length, Math.max(start, end));
  return { value: value.slice(0, from) + text + value.slice(to), caret: from + text.length };
}
