/** Runs `run` later; returns a function that calls it off. */
export type Schedule = (run: () => void) => () => void;

export interface DeferredWrites {
  /** Keeps `write` as the one waiting write of `key`, replacing an earlier one; it runs at the next turn. */
  defer(key: string, write: () => void): void;
  /** Forgets the waiting write of `key` (something wrote that key itself meanwhile). */
  drop(key: string): void;
  /** Runs the waiting write of `key` now, so that reading the key sees it. */
  writeNow(key: string): void;
  /** Runs every waiting write now (the page goes away). */
  flush(): void;
}

// Steady typing with no pause at all still reaches the device this often.
const LONGEST_WAIT_MS = 10_000;

/**
 * Collects writes to the device's store so that a value changed at every
 * keystroke is written once typing pauses, with only its latest form: writing
 * a long text stalls the page for longer than a frame, so each further change
 * pushes the write back to the next quiet moment (up to a longest wait).
 */
export function deferredWrites(schedule: Schedule, now: () => number = Date.now): DeferredWrites {
  const waiting = new Map<string, () => void>();
  let cancel: (() => void) | null = null;
  let waitingSince = 0;

  function flush() {
    cancel?.();
    cancel = null;
    const writes = [...waiting.values()];
    waiting.clear();
    for (const write of writes) write();
  }

  return {
    defer(key, write) {
      waiting.set(key, write);
      if (!cancel) waitingSince = now();
      else if (now() - waitingSince < LONGEST_WAIT_MS) cancel();
      else return;
      cancel = schedule(flush);
    },
    drop(key) {
      waiting.delete(key);
    },
    writeNow(key) {
      const write = waiting.get(key);
      waiting.delete(key);
      write?.();
    },
    flush,
  };
}

// A pause this long ends a burst of typing.
const QUIET_MS = 1000;

/** A second from now, once the page is idle (at most another second later). */
export const idleSchedule: Schedule = (run) => {
  let cancelIdle = () => {};
  const timer = setTimeout(() => {
    if (typeof globalThis.requestIdleCallback !== 'function') return run();
    const handle = globalThis.requestIdleCallback(run, { timeout: QUIET_MS });
    cancelIdle = () => globalThis.cancelIdleCallback(handle);
  }, QUIET_MS);
  return () => {
    clearTimeout(timer);
    cancelIdle();
  };
};

/**
 * The page's one collection of deferred writes. A window that closes or is
 * hidden gets every waiting write at once, so nothing typed is left unwritten.
 */
export const pageWrites = deferredWrites(idleSchedule);
globalThis.addEventListener?.('pagehide', () => pageWrites.flush());
globalThis.document?.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') pageWrites.flush();
});
