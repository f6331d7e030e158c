import { useEffect } from 'react';
import type { Desk } from '../bridge/startDesk';
import { UNTRACKED } from '../core/editor/editor';
import { shortcutFor, type ShortcutAction } from '../core/viewport/shortcuts';
import { setTransformMode } from '../core/workspace/workspaceChanges';
import { deskFeatures } from './features';

function handlerFor(action: ShortcutAction, desk: Desk): (() => void) | undefined {
  const { editor } = desk;
  const feature = (run?: (desk: Desk) => void) => run && (() => run(desk));
  switch (action) {
    case 'translate':
      return () => editor.apply(setTransformMode('translate'), UNTRACKED);
    case 'rotate':
      return () => editor.apply(setTransformMode('rotate'), UNTRACKED);
    case 'undo':
      return editor.undo;
    case 'redo':
      return editor.redo;
    case 'copy':
      return feature(deskFeatures.copySelection);
    case 'paste':
      return feature(deskFeatures.pasteClipboard);
    case 'delete':
      return feature(deskFeatures.deleteSelection);
    case 'togglePlayback':
      return feature(deskFeatures.togglePlayback);
  }
}

/** The desk's keyboard shortcuts; keys typed into fields or an input method are left alone. */
export function useShortcuts(desk: Desk) {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const focused = document.activeElement as HTMLElement | null;
      const focusInfo = focused && {
        tagName: focused.tagName,
        type: (focused as HTMLInputElement).type,
        isContentEditable: focused.isContentEditable,
      };
      const action = shortcutFor(event, focusInfo, desk.editor.getState().timelineOpen);
      const run = action && handlerFor(action, desk);
      if (!run) return;
      event.preventDefault();
      run();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [desk]);
}
