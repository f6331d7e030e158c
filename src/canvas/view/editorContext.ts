import { createContext, useContext } from 'react';
import { useStore } from 'zustand';
import { useShallow } from 'zustand/react/shallow';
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

/** Re-renders when any field of the selected object or array changes. */
export function useEditorShallow<T extends object>(selector: (state: EditorState) => T): T {
  return useStore(useEditor().store, useShallow(selector));
}
