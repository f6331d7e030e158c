import { useCallback, useEffect, useRef, type Dispatch } from 'react';
import type { MediaKind } from './labOptions';
import type { LabViewAction } from './labView';
import { fetchTaskListText, taskRows } from './mediaLabApi';

export const REFRESH_INTERVAL_MS = 4000;

/**
 * Keeps the task list fresh while the page is shown: once at once, then every
 * four seconds, until the page is left or the project changes. Returns the
 * refresh for runs, retries and cancels to call.
 */
export function useTaskRefresh(
  kind: MediaKind,
  projectId: string,
  dispatch: Dispatch<LabViewAction>,
  previewIsEmpty: () => boolean,
): () => Promise<void> {
  const issued = useRef(0);
  const applied = useRef(0);
  const cycle = useRef(0);
  const shown = useRef(false);
  const lastAnswer = useRef('');

  const load = useCallback(async () => {
    // A run that ends after the page was left refreshes nothing.
    if (!shown.current) return;
    const request = ++issued.current;
    const startedIn = cycle.current;
    let answer: string;
    try {
      answer = await fetchTaskListText(projectId);
    } catch {
      return; // the next refresh tries again; a list that fails to load shows what it showed
    }
    // A slow answer must not overwrite a newer one, nor one for another project.
    if (startedIn !== cycle.current || request < applied.current) return;
    applied.current = request;
    if (answer === lastAnswer.current) {
      // Nothing to read and, in the usual case, nothing to render either.
      if (previewIsEmpty()) dispatch({ type: 'tasksUnchanged' });
      return;
    }
    lastAnswer.current = answer;
    dispatch({ type: 'tasksReceived', kind, rows: taskRows(answer) });
  }, [kind, projectId, dispatch, previewIsEmpty]);

  useEffect(() => {
    shown.current = true;
    void load();
    const timer = setInterval(() => void load(), REFRESH_INTERVAL_MS);
    return () => {
      shown.current = false;
      cycle.current += 1;
      clearInterval(timer);
    };
  }, [load]);

  return load;
}
