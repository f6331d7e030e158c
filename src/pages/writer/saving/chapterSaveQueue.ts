import { hasFields, mergeFields, type ChapterFields } from './unsavedFields';

export const SAVE_DELAY_MS = 350;
const FIRST_RETRY_MS = 2000;
const LONGEST_RETRY_MS = 30_000;

export type SaveEvent =
  | { chapterId: string; state: 'waiting' }
  | { chapterId: string; state: 'saved' }
  | { chapterId: string; state: 'failed'; error: unknown };

export interface SaveQueueDeps {
  send(chapterId: string, fields: ChapterFields): Promise<unknown>;
  /** A chapter the service no longer has: its changes have nowhere to go. */
  isGone(error: unknown): boolean;
  /** Told a scope's unsaved changes whenever they change, to keep them across a closed window. */
  remember(scope: string, unsaved: Record<string, ChapterFields>): void;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

interface Entry {
  /** Whose changes these are and where they belong (account and project). */
  scope: string;
  waiting: ChapterFields | null;
  sending: ChapterFields | null;
  timer: unknown;
  retryMs: number;
  failed: boolean;
  settled: { done: () => void; fail: (error: unknown) => void }[];
}

/**
 * The chapter saves of the writer. Each chapter has its own delay and at most
 * one save on the way, so saves of one chapter never overtake each other; a
 * change made while one is on the way waits for it. A failed save goes back
 * under the changes made since and is tried again, later each time, until it
 * succeeds.
 */
export class ChapterSaveQueue {
  private readonly entries = new Map<string, Entry>();
  private readonly listeners = new Set<(event: SaveEvent) => void>();

  constructor(private readonly deps: SaveQueueDeps) {}

  subscribe(listener: (event: SaveEvent) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Adds changed fields to the chapter's waiting save and starts its delay again. */
  change(scope: string, chapterId: string, fields: ChapterFields, delayMs = SAVE_DELAY_MS) {
    const entry = this.entry(scope, chapterId);
    entry.waiting = mergeFields(entry.waiting, fields);
    this.restartTimer(chapterId, entry, delayMs);
    this.remember(entry.scope);
    this.emit({ chapterId, state: 'waiting' });
  }

  /** Sends every waiting save now (leaving the page, closing the window). */
  flushAll() {
    for (const chapterId of [...this.entries.keys()]) this.sendNow(chapterId);
  }

  /** Resolves once everything typed into the chapter is stored; rejects with the error of a failed try. */
  settle(chapterId: string): Promise<void> {
    const entry = this.entries.get(chapterId);
    if (!entry) return Promise.resolve();
    const settled = new Promise<void>((done, fail) => entry.settled.push({ done, fail }));
    this.sendNow(chapterId);
    return settled;
  }

  settleAll(): Promise<void> {
    return Promise.all([...this.entries.keys()].map((chapterId) => this.settle(chapterId))).then(() => undefined);
  }

  /** Changes not yet stored by the service, waiting or on the way, per chapter. */
  unsaved(scope?: string): Map<string, ChapterFields> {
    const result = new Map<string, ChapterFields>();
    for (const [chapterId, entry] of this.entries) {
      if (scope !== undefined && entry.scope !== scope) continue;
      const fields = mergeFields(entry.sending, entry.waiting);
      if (hasFields(fields)) result.set(chapterId, fields);
    }
    return result;
  }

  hasFailures(): boolean {
    return [...this.entries.values()].some((entry) => entry.failed);
  }

  private entry(scope: string, chapterId: string): Entry {
    let entry = this.entries.get(chapterId);
    if (!entry) {
      entry = { scope, waiting: null, sending: null, timer: undefined, retryMs: FIRST_RETRY_MS, failed: false, settled: [] };
      this.entries.set(chapterId, entry);
    }
    return entry;
  }

  private restartTimer(chapterId: string, entry: Entry, delayMs: number) {
    if (entry.timer !== undefined) this.deps.clearTimer(entry.timer);
    entry.timer = this.deps.setTimer(() => {
      entry.timer = undefined;
      this.start(chapterId);
    }, delayMs);
  }

  private sendNow(chapterId: string) {
    const entry = this.entries.get(chapterId);
    if (!entry) return;
    if (entry.timer !== undefined) {
      this.deps.clearTimer(entry.timer);
      entry.timer = undefined;
    }
    this.start(chapterId);
  }

  private start(chapterId: string) {
    const entry = this.entries.get(chapterId);
    if (!entry || entry.sending) return;
    if (!hasFields(entry.waiting)) {
      this.finish(chapterId, entry);
      return;
    }
    const fields = entry.waiting;
    entry.sending = fields;
    entry.waiting = null;
    this.deps.send(chapterId, fields).then(
      () => this.sent(chapterId, entry),
      (error) => this.failed(chapterId, entry, error),
    );
  }

  private sent(chapterId: string, entry: Entry) {
    entry.sending = null;
    entry.failed = false;
    entry.retryMs = FIRST_RETRY_MS;
    this.remember(entry.scope);
    this.emit({ chapterId, state: 'saved' });
    // Changes made while this save was on the way go out now, unless their own
    // delay still runs and nobody waits for them.
    if (entry.timer === undefined || entry.settled.length > 0) this.sendNow(chapterId);
  }

  private failed(chapterId: string, entry: Entry, error: unknown) {
    if (this.deps.isGone(error)) {
      entry.sending = null;
      entry.waiting = null;
      if (entry.timer !== undefined) this.deps.clearTimer(entry.timer);
      entry.timer = undefined;
      for (const waiter of entry.settled.splice(0)) waiter.fail(error);
      this.finish(chapterId, entry);
      this.emit({ chapterId, state: 'failed', error });
      return;
    }
    entry.waiting = mergeFields(entry.sending, entry.waiting);
    entry.sending = null;
    entry.failed = true;
    const retryMs = entry.retryMs;
    entry.retryMs = Math.min(LONGEST_RETRY_MS, entry.retryMs * 2);
    this.restartTimer(chapterId, entry, retryMs);
    for (const waiter of entry.settled.splice(0)) waiter.fail(error);
    this.emit({ chapterId, state: 'failed', error });
  }

  private finish(chapterId: string, entry: Entry) {
    if (entry.sending || hasFields(entry.waiting) || entry.timer !== undefined) return;
    this.entries.delete(chapterId);
    this.remember(entry.scope);
    for (const waiter of entry.settled.splice(0)) waiter.done();
  }

  private remember(scope: string) {
    this.deps.remember(scope, Object.fromEntries(this.unsaved(scope)));
  }

  private emit(event: SaveEvent) {
    for (const listener of this.listeners) listener(event);
  }
}
