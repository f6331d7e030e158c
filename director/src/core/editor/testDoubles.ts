import { createMediaStore, type MediaBackend } from '../media/mediaStore';
import { createDirectorEditor, type EditorDeps } from './editor';

/** A key-value store in memory that counts its writes. */
export function memoryStorage(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  const writes: string[] = [];
  return {
    values,
    writes,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => {
      writes.push(key);
      values.set(key, value);
    },
  };
}

/** A media backend in memory whose reads can be held back to test late answers. */
export function memoryMediaBackend() {
  const values = new Map<string, unknown>();
  let held: Array<() => void> | null = null;
  const backend: MediaBackend & { values: Map<string, unknown>; hold(): void; release(): void } = {
    values,
    async get(key) {
      if (held) await new Promise<void>((resume) => held!.push(resume));
      return structuredClone(values.get(key));
    },
    async put(key, value) {
      values.set(key, structuredClone(value));
    },
    async delete(key) {
      values.delete(key);
    },
    hold() {
      held = [];
    },
    release() {
      const waiting = held ?? [];
      held = null;
      waiting.forEach((resume) => resume());
    },
  };
  return backend;
}

/** Object URLs that can be told apart and checked for release. */
export function trackedObjectUrls() {
  let count = 0;
  const live = new Set<string>();
  return {
    live,
    create: () => {
      const url = `blob:test/${++count}`;
      live.add(url);
      return url;
    },
    revoke: (url: string) => {
      live.delete(url);
    },
  };
}

export function testEditor(options: Partial<Pick<EditorDeps, 'scopeId'>> & { storage?: ReturnType<typeof memoryStorage> } = {}) {
  const storage = options.storage ?? memoryStorage();
  const backend = memoryMediaBackend();
  const urls = trackedObjectUrls();
  const editor = createDirectorEditor({
    storage,
    media: createMediaStore(backend),
    objectUrls: urls,
    scopeId: options.scopeId ?? null,
  });
  return { editor, storage, backend, urls };
}

/** Lets pending store reads and writes finish. */
export const settle = () => new Promise((resume) => setTimeout(resume, 0));
