import { describe, expect, test } from 'vitest';
import { isSubmitEnter, type KeyPress } from './enterKey';

describe('isSubmitEnter', () => {
  test.each<[string, KeyPress, boolean]>([
    ['a plain Enter', { key: 'Enter', keyCode: 13 }, true],
    ['Shift+Enter makes a line break', { key: 'Enter', shiftKey: true }, false],
    ['Enter while a DOM event says it is composing', { key: 'Enter', isComposing: true }, false],
    ['Enter while a React event says it is composing', { key: 'Enter', nativeEvent: { isComposing: true } }, false],
    ['the Enter WebKit sends right after a composition', { key: 'Enter', keyCode: 229 }, false],
    ['another key', { key: 'a', keyCode: 65 }, false],
  ])('%s', (_case, press, expected) => {
    expect(isSubmitEnter(press)).toBe(expected);
  });
});
