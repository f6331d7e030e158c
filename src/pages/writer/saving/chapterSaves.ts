import { ApiRequestError } from '../../../api';
import { useStudio } from '../../../store/studio';
import { saveChapter } from '../writerApi';
import { ChapterSaveQueue } from './chapterSaveQueue';
import { rememberUnsaved, scopeUser } from './unsavedJournal';

const NOT_THE_WRITER = '当前登录的账户不是这些更改的作者，稍后再试';

// One queue for the whole front end: saves go on after the writer page has
// closed, and a page opened again sees what is still on its way.
const scopes = new Map<string, string>();

export const chapterSaves = new ChapterSaveQueue({
  send: (chapterId, fields) => {
    // A change is only ever sent for the account that typed it; another
    // account signed in meanwhile keeps it waiting (and kept on the device).
    const scope = scopes.get(chapterId) ?? '';
    if (scopeUser(scope) !== (useStudio.getState().user?.id ?? '')) return Promise.reject(new Error(NOT_THE_WRITER));
    return saveChapter(chapterId, fields);
  },
  isGone: (error) => error instanceof ApiRequestError && error.status === 404,
  remember: rememberUnsaved,
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
});

/** Queues a chapter change of the account and project in `scope`. */
export function queueChapterChange(scope: string, chapterId: string, fields: Parameters<ChapterSaveQueue['change']>[2], delayMs?: number) {
  scopes.set(chapterId, scope);
  chapterSaves.change(scope, chapterId, fields, delayMs);
}

// A window closing right after typing: send at once what waits. Whatever does
// not get through is still kept on the device.
globalThis.addEventListener?.('pagehide', () => chapterSaves.flushAll());
