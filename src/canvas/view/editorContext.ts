import { createContext, useContext, useRef, useSyncExternalStore } from 'react';
import { useStore } from 'zustand';
import type { Editor } from '../state/editor';
import type { EditorState } from '../state/state';

export const EditorContext = createContext<Editor | null>(null);

export function useEditor(): Editor {
  const editor = useContext(EditorContext);
  if (!editor) throw new Error('canvas components need an editor');
  return editor;
}

/** Re-renders when the selected value changes (by identity). */
export function useEditorState<T>(selector: (state: EditorState) => T): T {
  return useStore(useEditor().store, selector);
}

/** Same values in every field; the selectors always build objects of one shape. */
function sameFields<T extends object>(a: T, b: T): boolean {
  for (const key in a) if (a[key] !== b[key]) return false;
  return true;
}

/**
 * Re-renders when any field of the selected object changes. Hundreds of cards
 * run their selector on every change of the state, so the comparison is kept
 * to a plain loop over the fields.
 */
export function useEditorShallow<T extends object>(selector: (state: EditorState) => T): T {
  const { store } = useEditor();
  const last = useRef<T | undefined>(undefined);
  return useSyncExternalStore(store.subscribe, () => {
    const next = selector(store.getState());
    if (last.current !== undefined && sameFields(last.current, next)) return last.current;
    last.current = next;
    return next;
  });
}
