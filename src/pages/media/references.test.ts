import { describe, expect, test } from 'vitest';
import { movedReference, withReference, type MediaReference } from './references';

const reference = (id: string): MediaReference => ({ id, name: `${id}.png`, url: `/media/${id}.png`, preview: 'data:image/png;base64,' });
const names = (list: readonly MediaReference[]) => list.map((item) => item.id).join('');

describe('reference list', () => {
  test('the eighth upload does not join a full list', () => {
    const seven = 'abcdefg'.split('').reduce<MediaReference[]>((list, id) => withReference(list, reference(id)), []);
    expect(names(seven)).toBe('abcdefg');
    expect(names(withReference(seven, reference('h')))).toBe('abcdefg');
  });

  test.each([
    { id: 'b', offset: -1, order: 'bac' },
    { id: 'b', offset: 1, order: 'acb' },
    { id: 'a', offset: -1, order: 'abc' },
    { id: 'c', offset: 1, order: 'abc' },
    { id: 'x', offset: 1, order: 'abc' },
  ] as const)('moving $id by $offset gives $order', ({ id, offset, order }) => {
    expect(names(movedReference(['a', 'b', 'c'].map(reference), id, offset))).toBe(order);
  });
});
