import type { ProviderSettings } from '../types';
import { createStudioStore, type KeyValueStore } from './createStudioStore';
import { pageWrites } from './deferredWrites';
import { providerDefaults } from './studioRecord';

export type { Store, StudioActions } from './createStudioStore';

export const defaultProviderSettings: ProviderSettings = providerDefaults(import.meta.env.DEFAULT_MODEL_BASE_URL);

// Outside a browser (unit tests of modules that import the store) the state
// is kept in memory only.
function pageStorage(): KeyValueStore {
  if (globalThis.localStorage) return globalThis.localStorage;
  const values = new Map<string, string>();
  return { getItem: (key) => values.get(key) ?? null, setItem: (key, value) => void values.set(key, value) };
}

/** The studio's one shared state, loaded from the page's storage before the first render. */
export const useStudio = createStudioStore(pageStorage(), defaultProviderSettings, pageWrites);
