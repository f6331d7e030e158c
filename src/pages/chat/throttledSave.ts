export interface ThrottledSaveDeps<Value> {
  write(value: Value): void;
  /** Told after every write: null when it went through, else why it was refused. */
  onOutcome(failure: unknown): void;
  intervalMs: number;
  now(): number;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

export interface ThrottledSave<Value> {
  /** Takes the latest value; written at once, or when the interval since the last write is over. */
  save(value: Value): void;
  /** Writes a waiting value now (an answer ended, the page goes away). */
  flush(): void;
}

/**
 * Writes the latest of a quickly changing value at most once per interval.
 * A value superseded before its turn is never written, so a long streamed
 * answer costs a few writes a second however fast its pieces come.
 */
export function throttledSave<Value>(deps: ThrottledSaveDeps<Value>): ThrottledSave<Value> {
  let waiting: { value: Value } | null = null;
  let timer: unknown = null;
  let lastWrite = Number.NEGATIVE_INFINITY;

  function flush() {
    if (timer !== null) {
      deps.clearTimer(timer);
      timer = null;
    }
    if (!waiting) return;
    const { value } = waiting;
    waiting = null;
    lastWrite = deps.now();
    try {
      deps.write(value);
    } catch (failure) {
      deps.onOutcome(failure);
      return;
    }
    deps.onOutcome(null);
  }

  function save(value: Value) {
    waiting = { value };
    if (timer !== null) return;
    const wait = lastWrite + deps.intervalMs - deps.now();
    if (wait <= 0) flush();
    else timer = deps.setTimer(flush, wait);
  }

  return { save, flush };
}
