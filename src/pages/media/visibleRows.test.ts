import { describe, expect, test } from 'vitest';
import { visibleRows } from './visibleRows';

describe('visibleRows', () => {
  test.each([
    { case: 'top of a long list', scrollTop: 0, height: 460, count: 500, range: { start: 0, end: 15 } },
    { case: 'scrolled into the middle', scrollTop: 5200, height: 460, count: 500, range: { start: 94, end: 115 } },
    { case: 'a row cut at the top still counts', scrollTop: 5230, height: 460, count: 500, range: { start: 94, end: 116 } },
    { case: 'bottom of the list', scrollTop: 25540, height: 460, count: 500, range: { start: 485, end: 500 } },
    { case: 'a list shorter than the view', scrollTop: 0, height: 460, count: 3, range: { start: 0, end: 3 } },
    { case: 'an empty list', scrollTop: 0, height: 460, count: 0, range: { start: 0, end: 0 } },
    { case: 'overscrolled past the top', scrollTop: -40, height: 460, count: 500, range: { start: 0, end: 15 } },
    { case: 'before the first layout', scrollTop: 0, height: 0, count: 500, range: { start: 0, end: 6 } },
  ])('$case', ({ scrollTop, height, count, range }) => {
    expect(visibleRows(scrollTop, height, count, 52, 6)).toEqual(range);
  });
});
