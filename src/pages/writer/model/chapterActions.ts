import type { Chapter } from '../../../types';
import { moveChapter, selectionAfterDelete, shownChapter } from '../chapters/chapterRules';
import { overlayUnsaved, type ChapterFields } from '../saving/unsavedFields';
import type { ModelContext } from './modelContext';
import { SAVING } from './writerState';

export interface ChapterActions {
  select(chapterId: string): void;
  patchChapter(chapterId: string, fields: ChapterFields): void;
  addChapter(): void;
  deleteShownChapter(): void;
  moveShownChapter(direction: -1 | 1): void;
}

export function shownChapterOf(context: ModelContext): Chapter | undefined {
  return shownChapter(context.chapters(), context.get().selectedId);
}

/** Takes a freshly listed project: its list, with changes this device still owes the service sent again. */
export function takeChapterList(context: ModelContext, projectId: string, listed: Chapter[]) {
  const scope = context.scope();
  const owed = context.deps.recallUnsaved(scope);
  const queued = context.deps.saves.unsaved(scope);
  for (const chapter of listed) {
    const fields = owed[chapter.id];
    if (fields && !queued.has(chapter.id)) context.deps.queueChange(scope, chapter.id, fields, 0);
  }
  const chapters = overlayUnsaved(listed, context.deps.saves.unsaved(scope));
  context.setChapters(chapters);
  const { selectedId } = context.get();
  if (context.alive(projectId) && !chapters.some((chapter) => chapter.id === selectedId)) {
    context.set({ selectedId: chapters[0]?.id ?? '' });
  }
}

export function chapterActions(context: ModelContext): ChapterActions {
  const { deps } = context;
  return {
    select: (chapterId) => context.set({ selectedId: chapterId }),

    patchChapter(chapterId, fields) {
      context.updateChapter(chapterId, fields);
      context.set({ saveState: SAVING });
      deps.queueChange(context.scope(), chapterId, fields);
    },

    addChapter() {
      const { projectId } = context.get();
      if (!projectId) return;
      deps.api.createChapter(projectId).then(
        (chapter) => {
          if (!context.alive(projectId)) return;
          context.setChapters([...context.chapters(), chapter]);
          context.set({ selectedId: chapter.id });
        },
        () => undefined,
      );
    },

    deleteShownChapter() {
      const { projectId } = context.get();
      const shown = shownChapterOf(context);
      if (!shown || !projectId || context.chapters().length < 2) return;
      if (!deps.confirm(`确定删除“${shown.title}”？此操作不可撤销。`)) return;
      deps.api.deleteChapter(shown.id).then(
        () => {
          if (!context.alive(projectId)) return;
          const chapters = context.chapters();
          context.set({ selectedId: selectionAfterDelete(chapters, shown.id) });
          context.setChapters(chapters.filter((chapter) => chapter.id !== shown.id));
        },
        () => undefined,
      );
    },

    moveShownChapter(direction) {
      const shown = shownChapterOf(context);
      if (!shown || !context.get().projectId) return;
      const move = moveChapter(context.chapters(), shown.id, direction);
      if (!move) return;
      context.setChapters(move.chapters);
      context.set({ selectedId: shown.id });
      for (const save of move.saves) deps.queueChange(context.scope(), save.id, { sortOrder: save.sortOrder }, 0);
    },
  };
}
