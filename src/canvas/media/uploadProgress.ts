// Uploads under way, so that the canvas can show how far each has come: on
// the node whose media it replaces, or where a new node will appear.
import { createStore } from 'zustand/vanilla';
import { newId } from '../core/ids';
import type { Rect } from '../core/types';

export interface UploadEntry {
  id: string;
  name: string;
  /** 0..1 of the body sent. */
  fraction: number;
  /** The node whose media is being replaced. */
  nodeId?: string;
  /** Where the new node will appear, in world units. */
  rect?: Rect;
}

export function createUploadTracker() {
  const store = createStore<{ uploads: readonly UploadEntry[] }>()(() => ({ uploads: [] }));
  const change = (id: string, update: (entry: UploadEntry) => UploadEntry | undefined) =>
    store.setState(({ uploads }) => ({
      uploads: uploads.flatMap((entry) => {
        if (entry.id !== id) return [entry];
        const next = update(entry);
        return next ? [next] : [];
      }),
    }));

  return {
    store,
    start(entry: Omit<UploadEntry, 'id' | 'fraction'>) {
      const id = newId();
      store.setState(({ uploads }) => ({ uploads: [...uploads, { ...entry, id, fraction: 0 }] }));
      let shown = 0;
      return {
        progress(fraction: number) {
          // Whole percents only: progress events come far more often than that.
          const rounded = Math.floor(fraction * 100) / 100;
          if (rounded === shown) return;
          shown = rounded;
          change(id, (current) => ({ ...current, fraction: rounded }));
        },
        done() {
          change(id, () => undefined);
        },
      };
    },
  };
}

export type UploadTracker = ReturnType<typeof createUploadTracker>;
