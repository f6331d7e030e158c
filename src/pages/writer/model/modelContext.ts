import type { StoreApi } from 'zustand';
import type { Chapter } from '../../../types';
import { overlayUnsaved } from '../saving/unsavedFields';
import { saveScope } from '../saving/unsavedJournal';
import type { WriterDeps } from './writerDeps';
import type { WriterState } from './writerState';

/** What every group of actions works with. */
export interface ModelContext<Model extends WriterState = WriterState> {
  set: StoreApi<Model>['setState'];
  get: () => Model;
  deps: WriterDeps;
  /** Whether the page is still open on this project: answers for anything else change nothing. */
  alive(projectId: string): boolean;
  /** The account and project the current chapter changes belong to. */
  scope(): string;
  chapters(): Chapter[];
  setChapters(chapters: Chapter[]): void;
  updateChapter(id: string, patch: Partial<Chapter>): void;
  /** The service's chapter list with every change still on its way laid over it. */
  reloadChapters(projectId: string): Promise<void>;
}

export function modelContext<Model extends WriterState>(
  set: StoreApi<Model>['setState'],
  get: () => Model,
  deps: WriterDeps,
  isClosed: () => boolean,
): ModelContext<Model> {
  const studio = () => deps.studio.getState();
  const context: ModelContext<Model> = {
    set,
    get,
    deps,
    alive: (projectId) => !isClosed() && get().projectId === projectId,
    scope: () => saveScope(studio().user?.id, get().projectId),
    chapters: () => studio().chapters,
    setChapters: (chapters) => studio().setChapters(chapters),
    updateChapter: (id, patch) => studio().updateChapter(id, patch),
    async reloadChapters(projectId) {
      const listed = await deps.api.listChapters(projectId);
      if (!context.alive(projectId)) return;
      context.setChapters(overlayUnsaved(listed, deps.saves.unsaved(context.scope())));
    },
  };
  return context;
}
