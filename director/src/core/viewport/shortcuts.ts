export type ShortcutAction = 'translate' | 'rotate' | 'copy' | 'paste' | 'undo' | 'redo' | 'delete' | 'togglePlayback';

export interface KeyPress {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
  isComposing: boolean;
  /** Set on the presses a held key sends after the first. */
  repeat?: boolean;
  keyCode?: number;
}

export interface FocusedElement {
  tagName: string;
  type?: string;
  isContentEditable?: boolean;
}

// Inputs that take no typed text leave the keyboard to the desk.
const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'color', 'file', 'radio', 'range', 'reset', 'submit']);

/** Whether keys pressed now belong to a field the user is typing in. */
export function isTypingIn(element: FocusedElement | null): boolean {
  if (!element) return false;
  if (element.isContentEditable) return true;
  const tag = element.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  return tag === 'INPUT' && !NON_TEXT_INPUTS.has((element.type ?? 'text').toLowerCase());
}

// Letters by their key where it is a Latin letter, else by their place on the keyboard.
function letterOf({ key, code }: KeyPress): string {
  if (/^[a-z]$/i.test(key)) return key.toLowerCase();
  return code?.startsWith('Key') ? code.slice(3).toLowerCase() : '';
}

/** The desk action of a key press, or null when the press is not for the desk. */
export function shortcutFor(press: KeyPress, focused: FocusedElement | null, timelineShown: boolean): ShortcutAction | null {
  // Key 229 is what a web view reports for keys that feed an input method.
  if (press.defaultPrevented || press.isComposing || press.keyCode === 229 || isTypingIn(focused)) return null;
  const command = press.ctrlKey || press.metaKey;
  const letter = letterOf(press);
  if (command && !press.altKey) {
    if (letter === 'z') return press.shiftKey ? 'redo' : 'undo';
    if (press.shiftKey) return null;
    if (letter === 'y') return 'redo';
    if (letter === 'c') return 'copy';
    if (letter === 'v') return 'paste';
    return null;
  }
  if (command || press.altKey) return null;
  if (press.key === 'Delete' || press.key === 'Backspace') return 'delete';
  if (press.shiftKey) return null;
  if (letter === 'w') return 'translate';
  if (letter === 'e') return 'rotate';
  // A held Space would flip playback on and off at the key-repeat rate.
  if ((press.key === ' ' || press.code === 'Space') && timelineShown && !press.repeat) return 'togglePlayback';
  return null;
}
