import type { ChatSession } from './chatRecords';

export const EXPORT_MIME_TYPE = 'text/markdown;charset=utf-8';
const UNTITLED_FILE_NAME = 'ai对话';

export function sessionMarkdown(session: ChatSession): string {
  const blocks = session.messages.map((entry) => `${entry.role === 'user' ? '## 我' : '## AI'}\n\n${entry.text}`);
  return [`# ${session.title}`, ...blocks].join('\n\n');
}

// A title comes from what the user typed and may hold path separators or
// characters that some file systems refuse; the save dialog of the desktop
// window would take a slash for a folder.
const UNSAFE_IN_FILE_NAMES = /[\\/:*?"<>|\u0000-\u001f\u007f]/g;

export function exportFileName(title: string): string {
  const name = title.replace(UNSAFE_IN_FILE_NAMES, '_').trim();
  return `${name || UNTITLED_FILE_NAME}.md`;
}
