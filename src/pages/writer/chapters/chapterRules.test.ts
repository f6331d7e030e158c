import { describe, expect, it } from 'vitest';
import type { Chapter } from '../../../types';
import { chapterNumber, moveChapter, selectionAfterDelete, shownChapter, textLength } from './chapterRules';

const chapter = (id: string, sortOrder?: number): Chapter => ({ id, title: `标题${id}`, content: '', sortOrder });

describe('chapter list rules', () => {
  it.each([
    [0, '01'],
    [8, '09'],
    [9, '10'],
    [99, '100'],
  ])('position %i reads %s', (index, shown) => {
    expect(chapterNumber(index)).toBe(shown);
  });

  it.each([
    ['', 0],
    ['雨夜 \n', 4],
    ['😀a', 3],
  ])('the length of %j is %i', (text, length) => {
    expect(textLength(text)).toBe(length);
  });

  it('shows the selected chapter, else the first, else none', () => {
    const list = [chapter('a'), chapter('b')];
    expect(shownChapter(list, 'b')?.id).toBe('b');
    expect(shownChapter(list, 'gone')?.id).toBe('a');
    expect(shownChapter([], 'a')).toBeUndefined();
  });

  it.each([
    ['b', 'a'],
    ['a', 'b'],
    ['c', 'b'],
  ])('deleting %s of three selects %s', (deleted, next) => {
    expect(selectionAfterDelete([chapter('a'), chapter('b'), chapter('c')], deleted)).toBe(next);
  });

  it('deleting the last chapter leaves no selection', () => {
    expect(selectionAfterDelete([chapter('a')], 'a')).toBe('');
  });
});

describe('moving a chapter', () => {
  it('swaps places and sort orders with its neighbour and saves both', () => {
    const move = moveChapter([chapter('a', 10), chapter('b', 20), chapter('c', 30)], 'b', -1)!;
    expect(move.chapters.map((item) => [item.id, item.sortOrder])).toEqual([
      ['b', 10],
      ['a', 20],
      ['c', 30],
    ]);
    expect(move.saves).toEqual([
      { id: 'b', sortOrder: 10 },
      { id: 'a', sortOrder: 20 },
    ]);
  });

  it('counts the list position for a chapter without a sort order', () => {
    const move = moveChapter([chapter('a'), chapter('b', 7)], 'a', 1)!;
    expect(move.saves).toEqual([
      { id: 'a', sortOrder: 7 },
      { id: 'b', sortOrder: 0 },
    ]);
  });

  it.each([
    ['a', -1],
    ['b', 1],
    ['missing', 1],
  ] as const)('does nothing for %s moved %i at the end of the list', (id, direction) => {
    expect(moveChapter([chapter('a', 1), chapter('b', 2)], id, direction)).toBeNull();
  });
});
