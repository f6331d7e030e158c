import { userMessage } from '../../../util/failureText';
import { shownChapterOf } from './chapterActions';
import { loadCreativeState } from './creativeActions';
import type { ModelContext } from './modelContext';
import { loadPlan } from './planActions';
import { SAVING } from './writerState';

export interface VersionActions {
  /** The save button of the page head: everything typed is stored, then kept as a version. */
  manualSave(): Promise<void>;
  /** Brings a version back; throws with the reason when it could not. */
  restore(versionId: string, label: string): Promise<void>;
}

export function versionActions(context: ModelContext): VersionActions {
  const { deps } = context;
  return {
    async manualSave() {
      const { projectId } = context.get();
      if (!projectId) return;
      context.set({ saveState: SAVING });
      try {
        await deps.saves.settleAll();
        await deps.api.createDraftVersion(projectId, shownChapterOf(context)?.id);
        if (context.alive(projectId)) context.set({ saveState: '已保存，并记为历史版本' });
      } catch (error) {
        if (context.alive(projectId)) context.set({ saveState: `保存失败：${userMessage(error)}` });
      }
    },

    async restore(versionId, label) {
      const { projectId } = context.get();
      if (!projectId) return;
      // What was typed reaches the service first, so the version kept before
      // the restore holds it.
      await deps.saves.settleAll();
      const restored = await deps.api.restoreVersion(projectId, versionId);
      if (!context.alive(projectId)) return;
      await context.reloadChapters(projectId).catch(() => undefined);
      if (!context.alive(projectId)) return;
      if (restored.chapterId) context.set({ selectedId: restored.chapterId });
      if (!restored.restored.chapterId) {
        loadCreativeState(context, projectId);
        loadPlan(context, projectId);
      }
      context.set({ saveState: `已恢复历史版本“${label}”` });
    },
  };
}
