import { createStore } from 'zustand/vanilla';
import type { NativeAsset } from '../core/types';

/** What the asset library panel shows. */
export interface LibraryState {
  open: boolean;
  search: string;
  /** Bumped by the refresh button. */
  reloads: number;
  assets: readonly NativeAsset[];
  loading: boolean;
}

export const createLibraryStore = () =>
  createStore<LibraryState>()(() => ({ open: false, search: '', reloads: 0, assets: [], loading: false }));

export type LibraryStore = ReturnType<typeof createLibraryStore>;
