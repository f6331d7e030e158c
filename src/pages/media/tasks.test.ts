import { describe, expect, test } from 'vitest';
import { progressBarPercent, progressText, taskBadge, tasksOfKind } from './tasks';
import { task } from './tasks.fixture';

describe('progress', () => {
  test.each([
    { progress: 0, bar: 4, text: '0%' },
    { progress: undefined, bar: 4, text: '0%' },
    { progress: 2, bar: 4, text: '2%' },
    { progress: 57, bar: 57, text: '57%' },
    { progress: 100, bar: 100, text: '100%' },
    { progress: 130, bar: 100, text: '130%' },
    { progress: -20, bar: 4, text: '-20%' },
    { progress: Number.NaN, bar: 4, text: '0%' },
  ])('progress $progress fills $bar% and reads $text', ({ progress, bar, text }) => {
    const pending = task('t', { progress });
    expect(progressBarPercent(pending)).toBe(bar);
    expect(progressText(pending)).toBe(text);
  });

  test.each([
    { status: 'completed', progress: 100, badge: '已完成' },
    { status: 'failed', progress: 30, badge: '失败' },
    { status: 'cancelled', progress: 40, badge: '40%' },
    { status: 'queued', progress: undefined, badge: '0%' },
    { status: 'in_progress', progress: 66, badge: '66%' },
  ])('a $status task shows the badge "$badge"', ({ status, progress, badge }) => {
    expect(taskBadge(task('t', { status, progress })).text).toBe(badge);
  });
});

describe('tasksOfKind', () => {
  const first = [task('a'), task('v', { kind: 'video' }), task('b', { status: 'completed' })];

  test('keeps the page kind in the order received and ignores rows that are no records', () => {
    const rows = [null, 'x', ...first];
    expect(tasksOfKind(rows, 'image', []).map((item) => item.id)).toEqual(['a', 'b']);
    expect(tasksOfKind(rows, 'video', []).map((item) => item.id)).toEqual(['v']);
    expect(tasksOfKind({ data: first }, 'image', [])).toEqual([]);
  });

  test('an unchanged answer gives back the very same list and task objects', () => {
    const shown = tasksOfKind(first, 'image', []);
    const again = tasksOfKind(JSON.parse(JSON.stringify(first)), 'image', shown);
    expect(again).toBe(shown);
  });

  test('a changed task is a new object while its unchanged neighbours are reused', () => {
    const shown = tasksOfKind(first, 'image', []);
    const answer = JSON.parse(JSON.stringify(first));
    answer[0].progress = 55;
    const next = tasksOfKind(answer, 'image', shown);
    expect(next).not.toBe(shown);
    expect(next[0]).not.toBe(shown[0]);
    expect(next[0].progress).toBe(55);
    expect(next[1]).toBe(shown[1]);
  });

  test('a change deep inside a result, a new task and a removed task all count as changes', () => {
    const withResult = [task('a', { status: 'completed', result: { data: [{ url: '/media/1.png' }] } })];
    const shown = tasksOfKind(withResult, 'image', []);
    const deeper = [task('a', { status: 'completed', result: { data: [{ url: '/media/2.png' }] } })];
    expect(tasksOfKind(deeper, 'image', shown)[0]).not.toBe(shown[0]);
    expect(tasksOfKind([...withResult, task('n')], 'image', shown)).toHaveLength(2);
    expect(tasksOfKind([], 'image', shown)).toEqual([]);
  });
});
