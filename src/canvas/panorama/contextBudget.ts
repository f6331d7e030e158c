// Browsers keep only a handful of WebGL contexts (about sixteen) and silently
// drop the oldest beyond that, blanking whatever it drew. Viewers therefore
// borrow a context from this budget and give one back, least recently used
// first, when another viewer needs it; a viewer without one shows a still.

export interface ContextHolder {
  /** Gives the context back: keep a still of the view and release the renderer. */
  release(): void;
}

export function createContextBudget(limit: number) {
  // Oldest use first.
  const live: ContextHolder[] = [];
  const remove = (holder: ContextHolder) => {
    const index = live.indexOf(holder);
    if (index >= 0) live.splice(index, 1);
    return index >= 0;
  };
  return {
    limit,
    /** Takes a context for the holder (or marks it as just used), releasing the oldest one beyond the limit. */
    acquire(holder: ContextHolder) {
      remove(holder);
      while (live.length >= limit) live.shift()!.release();
      live.push(holder);
    },
    /** Takes a context only while one is free; false leaves the holder on its still. */
    tryAcquire(holder: ContextHolder): boolean {
      if (live.includes(holder)) return true;
      if (live.length >= limit) return false;
      live.push(holder);
      return true;
    },
    /** The holder gave its context back by itself (its viewer went away). */
    drop(holder: ContextHolder) {
      remove(holder);
    },
    holds: (holder: ContextHolder) => live.includes(holder),
    count: () => live.length,
  };
}

export type ContextBudget = ReturnType<typeof createContextBudget>;

/** Enough for the viewers one looks at at once, far below what browsers allow. */
export const PANORAMA_CONTEXTS = 6;

export const panoramaBudget = createContextBudget(PANORAMA_CONTEXTS);
