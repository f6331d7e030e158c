// For tests: an editor holding a given document, in a 1000 × 800 window.
import type { CanvasContent } from '../core/types';
import { createEditor } from '../state/editor';
import { createEditorStore } from '../state/state';

export function editorWith(doc: CanvasContent) {
  const editor = createEditor(createEditorStore(), {
    stageOrigin: () => ({ x: 0, y: 0 }),
    windowSize: () => ({ width: 1000, height: 800 }),
    imageModel: () => '',
    confirm: () => true,
  });
  editor.load(doc, { x: 0, y: 0, zoom: 1 });
  return editor;
}
