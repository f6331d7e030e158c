import { describe, expect, test } from 'vitest';
import { defaultChatMessage } from './chatRecords';
import { exportFileName, sessionMarkdown } from './chatExport';

test('the Markdown export: title, then each message under its heading, no line break at the end', () => {
  const markdown = sessionMarkdown({
    id: 's',
    title: '雨夜追凶',
    updatedAt: '',
    messages: [
      defaultChatMessage,
      { id: 'q', role: 'user', text: '写第一集' },
      { id: 'a', role: 'assistant', text: '第一场\n雨夜。' },
    ],
  });
  expect(markdown).toBe(`# 雨夜追凶\n\n## AI\n\n${defaultChatMessage.text}\n\n## 我\n\n写第一集\n\n## AI\n\n第一场\n雨夜。`);
});

describe('export file names', () => {
  test.each([
    ['the title', '雨夜追凶', '雨夜追凶.md'],
    ['an empty title', '', 'ai对话.md'],
    ['characters file systems refuse', '第1/2集: "开场"?', '第1_2集_ _开场__.md'],
    ['a title of refused characters only is not empty', '  ', 'ai对话.md'],
  ])('%s', (_case, title, name) => {
    expect(exportFileName(title)).toBe(name);
  });
});
