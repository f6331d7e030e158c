import { useEffect, useState } from 'react';
import { storedDocument } from '../core/file';
import { readStoredDocument } from '../core/read';
import type { Editor } from '../state/editor';
import type { SaveState } from './autosave';
import { autosaveFor, loadCanvas } from './canvasService';

export interface CanvasDocumentStatus {
  loading: boolean;
  /** The last load failed: nothing is saved until a load succeeds. */
  loadFailed: boolean;
  saveState: SaveState;
  reload(): void;
}

/**
 * Loads the project's canvas into the editor and saves every later change of
 * its document. Leaving the page, or the page going away, saves what is still
 * waiting instead of dropping it.
 */
export function useCanvasDocument(editor: Editor, projectId: string): CanvasDocumentStatus {
  const [loading, setLoading] = useState(true);
  const [loadFailed, setLoadFailed] = useState(false);
  const [saveState, setSaveState] = useState<SaveState>('saved');
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (!projectId) {
      setLoading(false);
      return;
    }
    let active = true;
    let stopSaving = () => {};
    const autosave = autosaveFor(projectId);
    setLoading(true);
    setLoadFailed(false);
    editor.resetForLoad();
    const stopWatching = autosave.subscribe(setSaveState);
    setSaveState(autosave.state());

    // A save still on its way from an earlier visit lands before the load reads.
    autosave
      .settled()
      .then(() => loadCanvas(projectId))
      .then(readStoredDocument)
      .then(
        ({ content, viewport }) => {
          if (!active) return;
          editor.load(content, viewport);
          setLoading(false);
          const save = () => {
            const { content: current, viewport: view } = editor.store.getState();
            autosave.change(storedDocument(current, view));
          };
          // The load itself counts as a change.
          save();
          stopSaving = editor.store.subscribe((state, previous) => {
            if (state.content !== previous.content || state.viewport !== previous.viewport) save();
          });
        },
        () => {
          if (!active) return;
          setLoading(false);
          setLoadFailed(true);
        },
      );

    const onPageHide = () => autosave.flush({ leaving: true });
    window.addEventListener('pagehide', onPageHide);
    return () => {
      active = false;
      stopSaving();
      stopWatching();
      window.removeEventListener('pagehide', onPageHide);
      autosave.flush();
    };
  }, [editor, projectId, attempt]);

  return { loading, loadFailed, saveState, reload: () => setAttempt((count) => count + 1) };
}
