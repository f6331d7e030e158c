import { pageWrites, type DeferredWrites } from '../../../store/deferredWrites';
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

// Written once per quiet turn rather than per keystroke: a long chapter is
// not serialised at every key. A closing window writes what waits (see
// pageWrites), and the service has the text a moment after typing pauses.
export function rememberUnsaved(scope: string, unsaved: Record<string, ChapterFields>, storage = pageStorage(), later: DeferredWrites = pageWrites) {
  if (!storage) return;
  later.defer(PREFIX + scope, () => {
    try {
      if (Object.keys(unsaved).length === 0) storage.removeItem(PREFIX + scope);
      else storage.setItem(PREFIX + scope, JSON.stringify(unsaved));
    } catch {
      // A full store: the changes are still in memory and on their way.
    }
  });
}

export function recallUnsaved(scope: string, storage = pageStorage(), later: DeferredWrites = pageWrites): Record<string, ChapterFields> {
  if (!storage) return {};
  // What waits to be written is newer than what the store holds.
  later.writeNow(PREFIX + scope);
  try {
    return readUnsaved(storage.getItem(PREFIX + scope));
  } catch {
    return {};
  }
}
