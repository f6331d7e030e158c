/**
 * Runs tasks for one key strictly one after another, so an older write of a
 * key can never land after a newer one. Failures are the task's own business:
 * they end that task and the queue moves on.
 */
export function createKeyedQueue() {
  const tails = new Map<string, Promise<void>>();
  return function enqueue(key: string, task: () => Promise<void>): Promise<void> {
    const previous = tails.get(key) ?? Promise.resolve();
    const next = previous.then(task).catch(() => undefined);
    tails.set(key, next);
    void next.then(() => {
      if (tails.get(key) === next) tails.delete(key);
    });
    return next;
  };
}
