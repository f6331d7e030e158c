import type { TemplateStorage } from './promptTemplates';

// The page's own key-value store; where none can be had, nothing is kept.
export function templateStorage(): TemplateStorage {
  try {
    if (globalThis.localStorage) return globalThis.localStorage;
  } catch {
    // Reading localStorage itself throws where storage is switched off.
  }
  return { getItem: () => null, setItem: () => {} };
}
