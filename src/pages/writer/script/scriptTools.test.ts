import { describe, expect, it } from 'vitest';
import { insertText } from './scriptTools';

describe('script tools', () => {
  it.each([
    ['at the caret', 'AB', 1, 1, 'A动作：B', 4],
    ['over the selection', 'A选中B', 1, 3, 'A动作：B', 4],
    ['with the selection made backwards', 'A选中B', 3, 1, 'A动作：B', 4],
    ['at the end when the caret is past it', 'AB', 9, 9, 'AB动作：', 5],
  ])('inserts %s', (_case, value, start, end, result, caret) => {
    expect(insertText(value, start, end, '动作：')).toEqual({ value: result, caret });
  });

});
