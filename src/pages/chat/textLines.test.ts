import { describe, expect, test } from 'vitest';
import { settledAndOpen, textLines } from './textLines';

describe('cutting a message into lines', () => {
  test.each([
    ['', []],
    ['一行', ['一行']],
    ['第一场\n林岚', ['第一场\n', '林岚']],
    ['结尾换行\n', ['结尾换行\n']],
    ['\n\n空行之间\n\n', ['\n', '\n', '空行之间\n', '\n']],
  ])('%j', (text, lines) => {
    expect(textLines(text)).toEqual(lines);
    expect(textLines(text).join('')).toBe(text);
  });

  test.each([
    ['写到一半', '', '写到一半'],
    ['第一行\n第二', '第一行\n', '第二'],
    ['整行\n', '整行\n', ''],
  ])('%j settles before its last line feed', (text, settled, open) => {
    expect(settledAndOpen(text)).toEqual({ settled, open });
  });
});
