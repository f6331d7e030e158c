import { useEffect } from 'react';
import type { Editor } from '../state/editor';

/** Focus in any of these means the keys belong to what the user is typing. */
function typingInField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

const ARROWS: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/** The canvas shortcuts, read window-wide while the page is shown. */
export function useCanvasKeyboard(editor: Editor) {
  useEffect(() => {
    function onKeyDown(event: KeyboardEvent) {
      // Keys that confirm or steer a Chinese input method's composition are its own.
      if (event.isComposing || event.keyCode === 229) return;
      if (typingInField(event.target) || typingInField(document.activeElement)) return;
      const state = editor.store.getState();
      const command = event.metaKey || event.ctrlKey;
      const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      const handled = (run: () => void) => {
        event.preventDefault();
        run();
      };
      if (event.code === 'Space' || key === ' ') {
        event.preventDefault();
        if (!state.spaceHeld) editor.store.setState({ spaceHeld: true });
        return;
      }
      if (command && key === 'z') return handled(event.shiftKey ? editor.redo : editor.undo);
      if (command && key === 'y') return handled(editor.redo);
      if (command && key === 'a') return handled(editor.selectAll);
      if (command && key === 'c') return handled(editor.copySelection);
      if (command && key === 'v') return handled(editor.paste);
      if (command && key === 'd') return handled(editor.duplicateSelection);
      if (command && event.shiftKey && key === 'l') return handled(editor.arrangeFlow);
      const arrow = ARROWS[event.key];
      if (arrow && state.selection.size > 0) {
        const step = event.shiftKey ? 10 : 1;
        return handled(() => editor.nudge(arrow[0] * step, arrow[1] * step));
      }
      if (key === 'Delete' || key === 'Backspace') return handled(editor.deleteSelection);
      if (key === 'Escape') editor.escape();
    }

    const release = () => {
      if (editor.store.getState().spaceHeld) editor.store.setState({ spaceHeld: false });
    };
    function onKeyUp(event: KeyboardEvent) {
      if (event.code === 'Space' || event.key === ' ') release();
    }

    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', release);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('keyup', onKeyUp);
      window.removeEventListener('blur', release);
    };
  }, [editor]);
}
