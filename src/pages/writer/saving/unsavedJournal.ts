import { readUnsaved, type ChapterFields } from './unsavedFields';

// Chapter changes the service has not confirmed yet, kept on this device so
// that a window closed right after typing loses nothing: the page sends them
// the next time it opens the project. The scope is "{userId}:{projectId}".
const PREFIX = 'tovani-writer-unsaved-v1:';

type Storage = Pick<globalThis.Storage, 'getItem' | 'setItem' | 'removeItem'>;

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function saveScope(userId: string | undefined, projectId: string): string {
  return `${userId || 'anonymous'}:${projectId}`;
}

export function scopeUser(scope: string): string {
  return scope.slice(0, scope.indexOf(':'));
}

export function rememberUnsaved(scope: string, unsaved: Record<string, ChapterFields>, storage = pageStorage()) {
  if (!storage) return;
  try {
    if (Object.keys(unsaved).length === 0) storage.removeItem(PREFIX + scope);
    else storage.setItem(PREFIX + scope, JSON.stringify(unsaved));
  } catch {
    // A full store: the changes are still in memory and on their way.
  }
}

export function recallUnsaved(scope: string, storage = pageStorage()): Record<string, ChapterFields> {
  if (!storage) return {};
  try {
    return readUnsaved(storage.getItem(PREFIX + scope));
  } catch {
    return {};
  }
}
