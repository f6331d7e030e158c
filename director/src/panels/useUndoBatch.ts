import { useEffect, useMemo, useRef } from 'react';
import type { DirectorEditor } from '../core/editor/editor';

/**
 * Opens the editor's undo batch for one drag or one field visit, so that the whole interaction
 * is one undo step; a batch left open when the panel goes away is closed.
 */
export function useUndoBatch(editor: DirectorEditor) {
  const isOpen = useRef(false);
  const batch = useMemo(() => {
    const open = () => {
      if (isOpen.current) return;
      isOpen.current = true;
      editor.beginUndoBatch();
    };
    const close = () => {
      if (!isOpen.current) return;
      isOpen.current = false;
      editor.endUndoBatch();
    };
    // A drag may end anywhere on the page, not only over the control that started it.
    const openUntilRelease = () => {
      open();
      const release = () => {
        window.removeEventListener('pointerup', release, true);
        window.removeEventListener('pointercancel', release, true);
        close();
      };
      window.addEventListener('pointerup', release, true);
      window.addEventListener('pointercancel', release, true);
    };
    return { open, close, openUntilRelease };
  }, [editor]);
  useEffect(() => batch.close, [batch]);
  return batch;
}
