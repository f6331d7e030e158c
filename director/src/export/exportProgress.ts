import { createStore } from 'zustand/vanilla';

export interface ExportProgress {
  /** Frames done out of all, while an export runs. */
  done: number;
  total: number;
  /** The last export's failure, cleared when the next one starts. */
  error: string | null;
  cancel: (() => void) | null;
}

export const exportProgress = createStore<ExportProgress>(() => ({ done: 0, total: 0, error: null, cancel: null }));
