import { describe, expect, test } from 'vitest';
import { MODEL_LIST_SHAPE_ERROR, parseModelList } from './modelList';

describe('parseModelList', () => {
  test('reads text and object rows, drops empty ids and sorts by id', () => {
    expect(parseModelList({ data: ['b', 'a', { id: '' }, { owned_by: 'x' }] }).map((model) => model.id)).toEqual(['a', 'b']);
  });

  test('a bare array is read like the wrapped form and keeps duplicates', () => {
    expect(parseModelList(['gpt-4o', { id: 'flux-pro', owned_by: 'bfl' }, 'gpt-4o'])).toEqual([
      { id: 'flux-pro', ownedBy: 'bfl', category: 'image' },
      { id: 'gpt-4o', ownedBy: undefined, category: 'chat' },
      { id: 'gpt-4o', ownedBy: undefined, category: 'chat' },
    ]);
  });

  test('the owner takes part in the category', () => {
    expect(parseModelList({ data: [{ id: 'm-1', owned_by: 'kling' }] })[0].category).toBe('video');
  });

  test.each([[{}], [{ data: { models: [] } }], [null], ['gpt-4o']])('rejects %j', (answer) => {
    expect(() => parseModelList(answer)).toThrow(MODEL_LIST_SHAPE_ERROR);
  });
});
