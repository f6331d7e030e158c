import { userMessage } from '../../../util/failureText';
import { readPlan } from '../plan/planRules';
import type { WritingStructure } from '../plan/planTypes';
import type { ModelContext } from './modelContext';

export interface PlanActions {
  /** Every edit of the panel: a changed copy of the plan, which is no longer confirmed. */
  editPlan(change: (plan: WritingStructure) => WritingStructure): void;
  /** Sends the whole plan; the stored plan, or null when saving failed. */
  savePlan(): Promise<WritingStructure | null>;
}

/** A plan with nothing in it is no plan: the panel waits for one to be generated. */
export function meaningfulPlan(plan: WritingStructure | null): WritingStructure | null {
  if (!plan) return null;
  const empty =
    !plan.bible.premise && plan.characters.length === 0 && plan.chapterPlans.length === 0 && plan.scenes.length === 0;
  return empty ? null : plan;
}

export function loadPlan(context: ModelContext, projectId: string) {
  context.deps.api.fetchWritingStructure(projectId).then(
    (answer) =>
      context.alive(projectId) && context.set({ plan: meaningfulPlan(readPlan(answer?.structure)) }),
    () => context.alive(projectId) && context.set({ plan: null }),
  );
}

export function planActions(context: ModelContext): PlanActions {
  return {
    editPlan(change) {
      const { plan } = context.get();
      if (plan) context.set({ plan: change(plan), approved: false });
    },

    async savePlan() {
      const { projectId, plan, planSaving } = context.get();
      if (!projectId || !plan || planSaving) return plan;
      context.set({ planSaving: true, saveState: '规划保存中…' });
      try {
        const answer = await context.deps.api.saveWritingStructure(projectId, plan);
        const stored = readPlan(answer?.structure) ?? plan;
        if (context.alive(projectId)) context.set({ plan: stored, saveState: '规划已保存到 SQLite' });
        return stored;
      } catch (error) {
        if (context.alive(projectId)) context.set({ saveState: `规划保存失败：${userMessage(error)}` });
        return null;
      } finally {
        if (context.alive(projectId)) context.set({ planSaving: false });
      }
    },
  };
}
