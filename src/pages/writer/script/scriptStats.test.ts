import { describe, expect, it } from 'vitest';
import { scriptStats } from './scriptStats';

describe('script structure check', () => {
  it.each([
    ['', { scenes: 0, actions: 0, dialogues: 0, hasHook: false }],
    ['角色名\n（情绪/动作）\n对白：', { scenes: 0, actions: 0, dialogues: 2, hasHook: false }],
    ['int. 仓库\nExt. 街道\n', { scenes: 2, actions: 0, dialogues: 1, hasHook: false }],
    // Short lines count as speakers' names whatever they hold, headings and actions too.
    ['场景 1  内景 · 地点 · 日\n\n动作：推门\n动作:回头', { scenes: 1, actions: 2, dialogues: 2, hasHook: false }],
    ['内景 仓库\n外景 街道\n场次二\n  场景 缩进的不算', { scenes: 3, actions: 0, dialogues: 3, hasHook: false }],
    // A line of 22 characters is too long for a speaker's name; 21 is not.
    [`${'长'.repeat(22)}\n`, { scenes: 0, actions: 0, dialogues: 0, hasHook: false }],
    [`${'长'.repeat(21)}\n`, { scenes: 0, actions: 0, dialogues: 1, hasHook: false }],
    ['阿杰\n（低声）\n对白：别动。\n结尾留下悬念', { scenes: 0, actions: 0, dialogues: 2, hasHook: true }],
    ['a line\n没有换行的最后一行', { scenes: 0, actions: 0, dialogues: 0, hasHook: false }],
  ])('%j', (text, stats) => {
    expect(scriptStats(text)).toEqual(stats);
  });

  it.each(['钩子', '悬念', '反转', '危机'])('finds the hook word %s', (word) => {
    expect(scriptStats(`结尾${word}`).hasHook).toBe(true);
  });
});
