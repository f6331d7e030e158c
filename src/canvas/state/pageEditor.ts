import type { RefObject } from 'react';
import { createEditor } from './editor';
import { createEditorStore } from './state';

/** An editor whose stage is the given element of this page. */
export function createPageEditor(stage: RefObject<HTMLElement | null>, imageModel: () => string) {
  return createEditor(createEditorStore(), {
    stageOrigin: () => {
      const rect = stage.current?.getBoundingClientRect();
      return { x: rect?.left ?? 0, y: rect?.top ?? 0 };
    },
    windowSize: () => ({ width: window.innerWidth, height: window.innerHeight }),
    imageModel,
    confirm: (message) => window.confirm(message),
  });
}
