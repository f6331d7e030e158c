import { expect, test } from 'vitest';
import { shortcutFor, type FocusedElement, type KeyPress } from './shortcuts';

const press = (key: string, extra: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code: /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key === ' ' ? 'Space' : key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  defaultPrevented: false,
  isComposing: false,
  ...extra,
});
const body: FocusedElement = { tagName: 'BODY' };

test.each<[string, KeyPress, FocusedElement | null, boolean, string | null]>([
  ['W', press('w'), body, false, 'translate'],
  ['W with caps lock', press('W'), null, false, 'translate'],
  ['E', press('e'), body, false, 'rotate'],
  ['no key for scale', press('r'), body, false, null],
  ['Ctrl+W is not W', press('w', { ctrlKey: true }), body, false, null],
  ['Shift+W is not W', press('W', { shiftKey: true }), body, false, null],
  ['Ctrl+C', press('c', { ctrlKey: true }), body, false, 'copy'],
  ['Cmd+V', press('v', { metaKey: true }), body, false, 'paste'],
  ['Ctrl+Z', press('z', { ctrlKey: true }), body, false, 'undo'],
  ['Cmd+Shift+Z', press('Z', { metaKey: true, shiftKey: true }), body, false, 'redo'],
  ['Ctrl+Y', press('y', { ctrlKey: true }), body, false, 'redo'],
  ['Ctrl+Z on another keyboard layout', press('я', { code: 'KeyZ', ctrlKey: true }), body, false, 'undo'],
  ['Ctrl+Alt+Z', press('z', { ctrlKey: true, altKey: true }), body, false, null],
  ['Delete', press('Delete'), body, false, 'delete'],
  ['Shift+Backspace', press('Backspace', { shiftKey: true }), body, false, 'delete'],
  ['Ctrl+Backspace', press('Backspace', { ctrlKey: true }), body, false, null],
  ['Alt+Delete', press('Delete', { altKey: true }), body, false, null],
  ['Space with the timeline shown', press(' '), body, true, 'togglePlayback'],
  ['Space with the timeline closed', press(' '), body, false, null],
  ['Space held down', press(' ', { repeat: true }), body, true, null],
  ['Ctrl+Z held down keeps undoing', press('z', { ctrlKey: true, repeat: true }), body, false, 'undo'],
  ['W while typing a name', press('w'), { tagName: 'INPUT', type: 'text' }, false, null],
  ['Ctrl+Z in a number field', press('z', { ctrlKey: true }), { tagName: 'INPUT', type: 'number' }, false, null],
  ['Delete in a text area', press('Delete'), { tagName: 'TEXTAREA' }, false, null],
  ['Space in a drop-down', press(' '), { tagName: 'SELECT' }, true, null],
  ['W in an editable element', press('w'), { tagName: 'DIV', isContentEditable: true }, false, null],
  ['W on a slider', press('w'), { tagName: 'INPUT', type: 'range' }, false, 'translate'],
  ['W on a button', press('w'), { tagName: 'BUTTON' }, false, 'translate'],
  ['W while an input method composes', press('w', { isComposing: true }), body, false, null],
  ['a key feeding an input method', press('Process', { keyCode: 229 }), body, false, null],
  ['a press someone already handled', press('w', { defaultPrevented: true }), body, false, null],
])('%s', (_name, keyPress, focused, timelineShown, expected) => {
  expect(shortcutFor(keyPress, focused, timelineShown)).toBe(expected);
});
