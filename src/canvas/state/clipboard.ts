import { emptyClipboard, type Clipboard } from '../core/commands';

// Kept for the whole session rather than per page visit, so that nodes copied
// on one project's canvas can be pasted on another's.
let clipboard: Clipboard = emptyClipboard;

export const canvasClipboard = {
  get: () => clipboard,
  set: (next: Clipboard) => {
    clipboard = next;
  },
};
