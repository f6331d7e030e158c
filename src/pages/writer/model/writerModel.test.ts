import { describe, expect, it, vi } from 'vitest';
import { createStudioStore } from '../../../store/createStudioStore';
import { deferredWrites } from '../../../store/deferredWrites';
import { providerDefaults } from '../../../store/studioRecord';
import type { Chapter } from '../../../types';
import type { WritingStructure } from '../plan/planTypes';
import type { WriterKind } from '../writerKinds';
import type { WriterDeps } from './writerDeps';
import { createWriterModel } from './writerModel';

const PLAN: WritingStructure = {
  bible: { premise: '修复师听见旧物记忆', genre: '', tone: '', world: '', themes: '', rules: '' },
  characters: [],
  locations: [],
  arcs: [],
  chapterPlans: [{ id: 'plan-1', volumeNo: 1, chapterNo: 1, title: '雨夜' }],
  scenes: [],
};

const CHAPTERS: Chapter[] = [
  { id: 'c1', title: '第1章', content: '一', sortOrder: 0 },
  { id: 'c2', title: '第2章', content: '二', sortOrder: 1 },
];

/** A request that never answers by itself and fails as a fetch does when abandoned. */
function pendingUntilAborted(signal?: AbortSignal) {
  return new Promise<never>((_done, fail) => signal?.addEventListener('abort', () => fail(new DOMException('aborted', 'AbortError'))));
}

function setUp(kind: WriterKind = 'novel', plan: WritingStructure | null = PLAN) {
  const values = new Map<string, string>();
  const studio = createStudioStore(
    { getItem: (key) => values.get(key) ?? null, setItem: (key, value) => void values.set(key, value) },
    providerDefaults('https://api.example.com/v1'),
    deferredWrites(() => () => {}),
  );
  studio.getState().setUser({ id: 'u1', name: '作者', email: 'a@example.com', role: 'creator' });
  const api = {
    listChapters: vi.fn(async () => CHAPTERS.map((chapter) => ({ ...chapter }))),
    createChapter: vi.fn(),
    deleteChapter: vi.fn(),
    loadCreativeState: vi.fn(async () => ({ brief: '', bible: '', outline: '', continuity: '' })),
    saveCreativeState: vi.fn(async () => ({})),
    fetchWritingStructure: vi.fn(async () => ({ projectId: 'p1', kind: '小说', structure: plan })),
    saveWritingStructure: vi.fn(async (_projectId: string, structure: unknown) => ({ projectId: 'p1', kind: '小说', structure })),
    runWriter: vi.fn(),
    createDraftVersion: vi.fn(async () => ({})),
    restoreVersion: vi.fn(),
  };
  const deps = {
    studio,
    saves: {
      subscribe: () => () => undefined,
      settle: async () => undefined,
      settleAll: async () => undefined,
      flushAll: () => undefined,
      unsaved: () => new Map(),
      hasFailures: () => false,
    },
    queueChange: vi.fn(),
    recallUnsaved: () => ({}),
    api,
    confirm: vi.fn(() => true),
    notes: null,
  } as unknown as WriterDeps;
  const model = createWriterModel(kind, deps);
  return { model, api, studio, deps };
}

async function opened(kind: WriterKind = 'novel', plan: WritingStructure | null = PLAN) {
  const setup = setUp(kind, plan);
  setup.model.getState().attach();
  setup.model.getState().open('p1');
  await vi.waitFor(() => expect(setup.studio.getState().chapters).toHaveLength(2));
  if (plan) await vi.waitFor(() => expect(setup.model.getState().plan).not.toBeNull());
  return setup;
}

describe('the co-writer on an open page', () => {
  it('works on the chapter on screen, not on the one changed last', async () => {
    const { model, api } = await opened();
    model.getState().select('c1');
    api.runWriter.mockResolvedValue({
      operation: 'polish',
      chapter: { id: 'c1', title: '第1章', content: '润色后' },
      creativeState: { brief: '', bible: '', outline: '', continuity: '' },
    });
    model.getState().setAssistChoice('polish');
    await model.getState().assist();
    expect(api.runWriter.mock.calls[0][2]).toBe('polish');
    expect(api.runWriter.mock.calls[0][6]).toEqual({ chapterId: 'c1' });
    expect(model.getState().saveState).toBe('已保存到 SQLite');
  });

  it('shows a new outline in the note card even when the continuity is not empty', async () => {
    const { model, api } = await opened();
    api.runWriter.mockResolvedValue({
      operation: 'outline',
      chapter: { id: 'c1', title: '第1章', content: '一' },
      creativeState: { brief: '', bible: '', outline: '第3章 风暴', continuity: '旧的连续性' },
    });
    model.getState().setAssistChoice('outline');
    await model.getState().assist();
    expect(model.getState().note).toBe('第3章 风暴');
  });

  it.each([
    ['a confirmation whose plan save fails', (m: ReturnType<typeof setUp>) => m.model.getState().approvePlan(), '规划保存失败：磁盘已满'],
    ['a batch whose plan save fails', (m: ReturnType<typeof setUp>) => m.model.getState().batchGenerate(), '规划保存失败：磁盘已满'],
  ])('%s sends neither the version nor the AI request', async (_case, start, line) => {
    const setup = await opened();
    setup.api.saveWritingStructure.mockRejectedValue(new Error('磁盘已满'));
    await start(setup);
    expect(setup.api.createDraftVersion).not.toHaveBeenCalled();
    expect(setup.api.runWriter).not.toHaveBeenCalled();
    expect(setup.model.getState()).toMatchObject({ saveState: line, busy: false, planning: false, approved: false });
  });

  it('a batch with nothing planned only says so', async () => {
    const { model, api } = await opened('novel', { ...PLAN, chapterPlans: [] });
    await model.getState().batchGenerate();
    expect(api.runWriter).not.toHaveBeenCalled();
    expect(model.getState().saveState).toBe('请先生成章节或场景规划');
  });

  it('confirming records the version before the first chapter is written', async () => {
    const { model, api } = await opened();
    const order: string[] = [];
    api.createDraftVersion.mockImplementation(async () => {
      order.push('version');
      return {};
    });
    api.runWriter.mockImplementation(async () => {
      order.push('create');
      return { operation: 'create', chapter: { id: 'c1', title: '第1章 雨夜', content: '首稿' } };
    });
    await model.getState().approvePlan();
    expect(order).toEqual(['version', 'create']);
    expect(api.createDraftVersion.mock.calls[0].slice(2)).toEqual(['规划确认前', 'plan']);
    expect(model.getState()).toMatchObject({ approved: true, saveState: '规划已确认，首稿已生成', busy: false });
  });

  it('stopping leaves the starting line, shows no error and frees the page', async () => {
    const { model, api } = await opened();
    api.runWriter.mockImplementation((_s, _p, _o, _b, signal?: AbortSignal) => pendingUntilAborted(signal));
    model.getState().setIdea('修复师');
    const running = model.getState().startFromBrief();
    expect(model.getState().busy).toBe(true);
    model.getState().stop();
    await running;
    expect(model.getState()).toMatchObject({ busy: false, saveState: 'AI 正在生成可审阅的创作规划…' });
  });

  it('an answer arriving after the page closed changes nothing', async () => {
    const { model, api, studio } = await opened();
    let answer!: (value: unknown) => void;
    // A transport that cannot abandon its request answers all the same.
    api.runWriter.mockImplementation(() => new Promise((done) => (answer = done)));
    model.getState().setAssistChoice('polish');
    const running = model.getState().assist();
    await vi.waitFor(() => expect(api.runWriter).toHaveBeenCalled());
    model.getState().close();
    api.listChapters.mockResolvedValue([{ id: 'c1', title: '第1章', content: '润色后', sortOrder: 0 }]);
    answer({
      operation: 'polish',
      chapter: { id: 'c1', title: '第1章', content: '润色后' },
      creativeState: { brief: '', bible: '', outline: '', continuity: '新' },
    });
    await running;
    expect(studio.getState().chapters.map((chapter) => chapter.content)).toEqual(['一', '二']);
    expect(api.runWriter.mock.calls[0][4]?.aborted).toBe(true);
  });
});
