import { describe, expect, it } from 'vitest';
import { addChapterPlan, addScene, batchSize, editChapterPlan, editShot, editWorld, readPlan, shotLabel, worldText } from './planRules';
import type { WritingStructure } from './planTypes';

const ids = () => {
  let next = 0;
  return () => `id-${++next}`;
};

function plan(parts: Record<string, unknown> = {}): WritingStructure {
  return readPlan({ bible: { premise: '前提' }, ...parts })!;
}

describe("reading a plan", () => {
  it.each([null, 'text', [], 3])('%j is no plan', (value) => {
    expect(readPlan(value)).toBeNull();
  });

  it('fills what is missing and keeps what the page never shows', () => {
    const read = readPlan({
      bible: { premise: '修复师', themes: '记忆', extra: 1 },
      locations: [{ name: '修复铺' }],
      arcs: [{ title: '寻父' }],
      scenes: [{ sceneNo: 1, title: '深夜接单' }],
      chapterPlans: 'not a list',
      future: { kept: true },
    })!;
    expect(read.bible).toEqual({ premise: '修复师', genre: '', tone: '', world: '', themes: '记忆', rules: '', extra: 1 });
    expect(read.characters).toEqual([]);
    expect(read.chapterPlans).toEqual([]);
    expect(read.locations).toEqual([{ name: '修复铺' }]);
    expect(read.arcs).toEqual([{ title: '寻父' }]);
    expect(read.scenes[0].shots).toEqual([]);
    expect(read.future).toEqual({ kept: true });
  });

  it('shows the rules as the world when the world is empty, and edits both as one', () => {
    const read = readPlan({ bible: { world: '', rules: '触碰旧物才能听见' } })!;
    expect(worldText(read.bible)).toBe('触碰旧物才能听见');
    const edited = editWorld(read, '新的世界');
    expect([edited.bible.world, edited.bible.rules]).toEqual(['新的世界', '新的世界']);
  });
});

describe('editing a plan', () => {
  it.each([
    [12, 'novel', 5],
    [3, 'script', 3],
    [0, 'novel', 0],
  ] as const)('%i planned items on the %s page make a batch of %i', (count, kind, size) => {
    const items = Array.from({ length: count }, (_, index) => ({ chapterNo: index + 1, sceneNo: index + 1, title: `${index}` }));
    const read = plan(kind === 'novel' ? { chapterPlans: items } : { scenes: items });
    expect(batchSize(read, kind)).toBe(size);
  });

  it('adds the third chapter plan numbered 3 with its defaults', () => {
    const added = addChapterPlan(plan({ chapterPlans: [{ chapterNo: 1, title: '一' }, { chapterNo: 2, title: '二' }] }), ids());
    expect(added.chapterPlans[2]).toEqual({
      id: 'id-1', volumeNo: 1, chapterNo: 3, title: '第3章 · 新章节', objective: '', conflict: '', turningPoint: '', hook: '',
      targetWords: 2200, status: 'draft', sortOrder: 2,
    });
  });

  it('adds a first scene with one medium shot', () => {
    const added = addScene(plan(), ids());
    expect(added.scenes[0]).toMatchObject({ sceneNo: 1, title: '场景1 · 新场景', timeOfDay: '日', cast: [], props: [], sortOrder: 0 });
    expect(added.scenes[0].shots).toHaveLength(1);
    expect(shotLabel(added.scenes[0].shots![0])).toBe('镜头 1 · 中景');
    expect(added.scenes[0].shots![0]).toMatchObject({ camera: '固定', duration: 3, sortOrder: 0 });
  });

  it('edits items by their position and leaves everything else as loaded', () => {
    const read = plan({
      chapterPlans: [{ chapterNo: 1, title: '一' }, { chapterNo: 2, title: '二' }],
      scenes: [{ sceneNo: 1, title: '场', shots: [{ shotNo: 1 }, { shotNo: 2, shotSize: '近景' }] }],
      locations: [{ name: '地点' }],
    });
    const edited = editShot(editChapterPlan(read, 1, { hook: '钩子' }), 0, 1, { action: '推门' });
    expect(edited.chapterPlans[1]).toEqual({ chapterNo: 2, title: '二', hook: '钩子' });
    expect(edited.chapterPlans[0]).toBe(read.chapterPlans[0]);
    expect(edited.scenes[0].shots![1]).toEqual({ shotNo: 2, shotSize: '近景', action: '推门' });
    expect(shotLabel(edited.scenes[0].shots![1])).toBe('镜头 2 · 近景');
    expect(edited.locations).toBe(read.locations);
  });
});
