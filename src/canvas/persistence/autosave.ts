// Debounced, strictly ordered saving of one project's canvas. At most one save
// is on its way at a time and each carries the newest document, so an older
// document can never arrive after a newer one. A failed save is tried again
// with the newest document until one succeeds.
import type { CanvasDocument } from '../core/types';

export type SaveState = 'saved' | 'saving' | 'error';

export const SAVE_DELAY_MS = 500;
export const RETRY_DELAYS_MS = [1000, 2000, 5000, 10000, 20000];

export interface AutosaveDeps {
  write(document: CanvasDocument, options: { leaving: boolean }): Promise<void>;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

export interface Autosave {
  /** The document changed: save it once the changes pause. */
  change(document: CanvasDocument): void;
  /**
   * Saves what is waiting now. `leaving` means the page itself is going away
   * and no later chance exists: the newest document then goes out at once,
   * even while an older save is still under way.
   */
  flush(options?: { leaving?: boolean }): void;
  state(): SaveState;
  subscribe(listener: (state: SaveState) => void): () => void;
  /** Resolves once nothing waits to be written, or the last attempt failed. */
  settled(): Promise<void>;
}

export function createAutosave(deps: AutosaveDeps): Autosave {
  let latest: CanvasDocument | undefined;
  /** The newest document has not been written yet. */
  let dirty = false;
  /** Saves under way; more than one only after a flush on leaving. */
  let inFlight = 0;
  /** The delay ran out (or a flush came) while a save was under way. */
  let sendWhenIdle = false;
  let debounce: unknown;
  let retry: unknown;
  let failures = 0;
  let state: SaveState = 'saved';
  const listeners = new Set<(state: SaveState) => void>();
  let waiters: (() => void)[] = [];

  function setState(next: SaveState) {
    state = next;
    for (const listener of listeners) listener(next);
    const quiet = inFlight === 0 && debounce === undefined && (!dirty || next === 'error');
    if (quiet) {
      const done = waiters;
      waiters = [];
      for (const resolve of done) resolve();
    }
  }

  function stopTimer(which: 'debounce' | 'retry') {
    const handle = which === 'debounce' ? debounce : retry;
    if (handle !== undefined) deps.clearTimer(handle);
    if (which === 'debounce') debounce = undefined;
    else retry = undefined;
  }

  function send(leaving = false) {
    if (!dirty || !latest) return;
    if (inFlight > 0 && !leaving) {
      sendWhenIdle = true;
      return;
    }
    stopTimer('retry');
    const document = latest;
    dirty = false;
    inFlight += 1;
    deps.write(document, { leaving }).then(succeeded, failed);
  }

  function succeeded() {
    inFlight -= 1;
    failures = 0;
    if (inFlight > 0) return;
    if (sendWhenIdle) {
      sendWhenIdle = false;
      send();
    } else if (!dirty && debounce === undefined) {
      setState('saved');
    }
  }

  function failed() {
    inFlight -= 1;
    sendWhenIdle = false;
    // The document that failed, or a newer one, still has to be written.
    dirty = true;
    if (debounce === undefined && retry === undefined) {
      const delay = RETRY_DELAYS_MS[Math.min(failures, RETRY_DELAYS_MS.length - 1)];
      retry = deps.setTimer(() => {
        retry = undefined;
        send();
      }, delay);
    }
    failures += 1;
    setState('error');
  }

  return {
    change(document) {
      latest = document;
      dirty = true;
      stopTimer('debounce');
      stopTimer('retry');
      debounce = deps.setTimer(() => {
        debounce = undefined;
        send();
      }, SAVE_DELAY_MS);
      setState('saving');
    },
    flush({ leaving = false } = {}) {
      if (debounce === undefined && !leaving) return;
      stopTimer('debounce');
      send(leaving);
    },
    state: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    settled() {
      if (inFlight === 0 && debounce === undefined && (!dirty || state === 'error')) return Promise.resolve();
      return new Promise((resolve) => waiters.push(resolve));
    },
  };
}
