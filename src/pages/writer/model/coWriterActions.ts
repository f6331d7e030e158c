import { ApiRequestError } from '../../../api';
import type { WriterResult } from '../../../services';
import { userMessage } from '../../../util/failureText';
import { afterPlan, batchDoneCount, briefFor, mergeCreative, noteAfterAssist, readCreative, requireParts } from '../coWriter/coWriterRules';
import { batchSize, firstWrittenChapterId, plannedCount, readPlan } from '../plan/planRules';
import type { AssistOperation } from '../writerKinds';
import { shownChapterOf } from './chapterActions';
import type { ModelContext } from './modelContext';
import type { PlanActions } from './planActions';
import { SAVED } from './writerState';

export interface CoWriterActions {
  setIdea(idea: string): void;
  setAssistChoice(operation: AssistOperation): void;
  startFromBrief(): Promise<void>;
  approvePlan(): Promise<void>;
  batchGenerate(): Promise<void>;
  assist(): Promise<void>;
  /** Abandons the running AI request; what it would have written never arrives. */
  stop(): void;
}

interface Operation {
  start: string;
  failure: string;
  planning?: boolean;
  /** It writes chapter text: the editor only reads until it ends. */
  writing?: boolean;
}

export function coWriterActions(context: ModelContext, plans: PlanActions) {
  const { deps } = context;
  let running: AbortController | null = null;
  const settings = () => deps.studio.getState().settings;

  // One operation at a time. A stopped one leaves its starting text and no error.
  async function operate(operation: Operation, work: (signal: AbortSignal, projectId: string) => Promise<void>) {
    const { busy, projectId } = context.get();
    if (busy) return;
    const controller = new AbortController();
    running = controller;
    context.set({ busy: true, planning: !!operation.planning, writing: !!operation.writing, saveState: operation.start });
    try {
      await work(controller.signal, projectId);
    } catch (error) {
      if (!controller.signal.aborted && context.alive(projectId)) {
        context.set({ saveState: `${operation.failure}${userMessage(error)}` });
      }
    } finally {
      if (running === controller) running = null;
      if (context.alive(projectId)) context.set({ busy: false, planning: false, writing: false });
    }
  }

  // The answer's chapters are shown at once, then the list is fetched again;
  // a failed listing leaves them shown.
  async function takeWritten(projectId: string, result: WriterResult) {
    let chapters = context.chapters();
    for (const written of [...(result.chapters ?? []), ...(result.chapter ? [result.chapter] : [])]) {
      const known = chapters.some((chapter) => chapter.id === written.id);
      chapters = known
        ? chapters.map((chapter) => (chapter.id === written.id ? { ...chapter, title: written.title, content: written.content } : chapter))
        : [...chapters, written];
    }
    context.setChapters(chapters);
    await context.reloadChapters(projectId).catch(() => undefined);
    if (result.chapter?.id && context.alive(projectId)) context.set({ selectedId: result.chapter.id });
  }

  // Create and batch write from the plan as the service has it; typed text
  // gets there first, and the plan comes back with the chapters linked.
  async function savedPlanFor(projectId: string, start: string) {
    await deps.saves.settleAll();
    const saved = await plans.savePlan();
    if (saved && context.alive(projectId)) context.set({ saveState: start });
    return saved;
  }

  function replaceQuestion(): string {
    const { plan, kind } = context.get();
    const chapterId = firstWrittenChapterId(plan, kind);
    const title = context.chapters().find((chapter) => chapter.id === chapterId)?.title ?? '首稿章节';
    return `“${title}”已有正文。重新生成首稿会覆盖它（覆盖前的内容会保存为历史版本“重新生成前”），确定继续吗？`;
  }

  async function create(signal: AbortSignal, projectId: string, brief: string): Promise<WriterResult | null> {
    try {
      return await deps.api.runWriter(settings(), projectId, 'create', brief, signal);
    } catch (error) {
      if (!(error instanceof ApiRequestError && error.status === 409) || signal.aborted) throw error;
      if (!deps.confirm(replaceQuestion())) return null;
      return await deps.api.runWriter(settings(), projectId, 'create', brief, signal, undefined, { replace: true });
    }
  }

  const actions: CoWriterActions = {
    setIdea: (idea) => context.set({ idea }),
    setAssistChoice: (assistChoice) => context.set({ assistChoice }),

    async startFromBrief() {
      const { idea: typed, busy, texts } = context.get();
      const idea = typed.trim();
      if (!idea || busy) return;
      await operate({ start: 'AI 正在生成可审阅的创作规划…', failure: '生成失败：' }, async (signal, projectId) => {
        if (!projectId) throw new Error(texts.noProject);
        const result = requireParts(await deps.api.runWriter(settings(), projectId, 'plan', idea, signal), ['creativeState']);
        if (!context.alive(projectId)) return;
        const next = afterPlan(result, idea);
        context.set({ ...next, idea: '', approved: false, saveState: '规划已生成，请审阅后确认' });
      });
    },

    async approvePlan() {
      const { projectId, plan, busy } = context.get();
      if (!projectId || !plan || busy) return;
      const start = '正在确认规划并生成首稿…';
      await operate({ start, failure: '生成失败：', planning: true, writing: true }, async (signal) => {
        const saved = await savedPlanFor(projectId, start);
        if (!saved) return;
        await deps.api.createDraftVersion(projectId, shownChapterOf(context)?.id, '规划确认前', 'plan').catch(() => undefined);
        const result = await create(signal, projectId, briefFor(context.get().creative, saved));
        if (!context.alive(projectId)) return;
        if (!result) {
          context.set({ saveState: '已取消重新生成首稿' });
          return;
        }
        requireParts(result, ['chapter']);
        await takeWritten(projectId, result);
        if (!context.alive(projectId)) return;
        context.set({ plan: readPlan(result.structure) ?? context.get().plan, approved: true, saveState: '规划已确认，首稿已生成' });
      });
    },

    async batchGenerate() {
      const { projectId, plan, busy, kind, texts } = context.get();
      if (!projectId || !plan || busy) return;
      if (plannedCount(plan, kind) === 0) {
        context.set({ saveState: '请先生成章节或场景规划' });
        return;
      }
      const size = batchSize(plan, kind);
      const start = `正在按规划生成 ${size} ${texts.unit}…`;
      await operate({ start, failure: '批量生成失败：', planning: true, writing: true }, async (signal) => {
        const saved = await savedPlanFor(projectId, start);
        if (!saved) return;
        const result = await deps.api.runWriter(settings(), projectId, 'batch', briefFor(context.get().creative, saved), signal, size);
        if (!context.alive(projectId)) return;
        await takeWritten(projectId, result);
        if (!context.alive(projectId)) return;
        context.set({
          plan: readPlan(result.structure) ?? context.get().plan,
          approved: true,
          saveState: `已完成 ${batchDoneCount(result, size)} ${texts.unit}，内容已保存`,
        });
      });
    },

    async assist() {
      const shown = shownChapterOf(context);
      const { busy, assistChoice: operation } = context.get();
      if (!shown || busy) return;
      const writing = operation === 'continue' || operation === 'polish';
      await operate({ start: 'AI 正在构思…', failure: '生成失败：', writing }, async (signal, projectId) => {
        if (!projectId) throw new Error('请先选择或创建一个项目');
        // The service works on what it holds: what was typed goes there first.
        await deps.saves.settle(shown.id);
        const result = requireParts(
          await deps.api.runWriter(settings(), projectId, operation, undefined, signal, undefined, { chapterId: shown.id }),
          ['chapter', 'creativeState'],
        );
        if (!context.alive(projectId)) return;
        await takeWritten(projectId, result);
        if (!context.alive(projectId)) return;
        const answered = readCreative(result.creativeState);
        const note = noteAfterAssist(operation, answered);
        context.set((state) => ({
          creative: mergeCreative(state.creative, answered),
          ...(note === null ? {} : { note }),
          saveState: SAVED,
        }));
      });
    },

    stop: () => running?.abort(),
  };
  return { actions, abortRunning: () => running?.abort() };
}
