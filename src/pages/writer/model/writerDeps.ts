import type { createDraftVersion, fetchWritingStructure, restoreVersion, runWriter, saveWritingStructure } from '../../../services';
import type { Store } from '../../../store/studio';
import type { ChapterSaveQueue } from '../saving/chapterSaveQueue';
import type { ChapterFields } from '../saving/unsavedFields';
import type * as writerApi from '../writerApi';

/** Everything the writer model reaches outside itself; the page passes the real ones. */
export interface WriterDeps {
  studio: { getState(): Store };
  saves: Pick<ChapterSaveQueue, 'subscribe' | 'settle' | 'settleAll' | 'flushAll' | 'unsaved' | 'hasFailures'>;
  queueChange(scope: string, chapterId: string, fields: ChapterFields, delayMs?: number): void;
  recallUnsaved(scope: string): Record<string, ChapterFields>;
  api: {
    listChapters: typeof writerApi.listChapters;
    createChapter: typeof writerApi.createChapter;
    deleteChapter: typeof writerApi.deleteChapter;
    loadCreativeState: typeof writerApi.loadCreativeState;
    saveCreativeState: typeof writerApi.saveCreativeState;
    fetchWritingStructure: typeof fetchWritingStructure;
    saveWritingStructure: typeof saveWritingStructure;
    runWriter: typeof runWriter;
    createDraftVersion: typeof createDraftVersion;
    restoreVersion: typeof restoreVersion;
  };
  confirm(question: string): boolean;
  notes: Pick<Storage, 'getItem' | 'setItem'> | null;
}
