import type { WriterKind } from '../writerKinds';
import type { ChapterPlan, SceneCard, ShotCard, WritingBible, WritingStructure } from './planTypes';

const BIBLE_TEXTS = ['premise', 'genre', 'tone', 'world', 'themes', 'rules'] as const;
const LARGEST_BATCH = 5;

function isObject(value: unknown): value is Record<string, unknown> {
  return !!value && typeof value === 'object' && !Array.isArray(value);
}

function listOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value.filter(isObject) as T[]) : [];
}

/**
 * A plan as received: the six parts always present (a missing list is empty,
 * a missing bible text is ""), everything else kept as it came. Null when
 * the value is not a plan at all.
 */
export function readPlan(value: unknown): WritingStructure | null {
  if (!isObject(value)) return null;
  const bible = isObject(value.bible) ? value.bible : {};
  const texts = Object.fromEntries(BIBLE_TEXTS.map((key) => [key, typeof bible[key] === 'string' ? bible[key] : '']));
  return {
    ...value,
    bible: { ...bible, ...texts } as WritingBible,
    characters: listOf(value.characters),
    locations: Array.isArray(value.locations) ? value.locations : [],
    arcs: Array.isArray(value.arcs) ? value.arcs : [],
    chapterPlans: listOf(value.chapterPlans),
    scenes: listOf<SceneCard>(value.scenes).map((scene) => ({ ...scene, shots: listOf<ShotCard>(scene.shots) })),
  };
}

/** The items a batch writes from: chapter plans for a novel, scenes for a script. */
export function plannedCount(plan: WritingStructure | null, kind: WriterKind): number {
  if (!plan) return 0;
  return kind === 'script' ? plan.scenes.length : plan.chapterPlans.length;
}

export function batchSize(plan: WritingStructure | null, kind: WriterKind): number {
  return Math.min(LARGEST_BATCH, plannedCount(plan, kind));
}

/** The bible's world, or its rules when the world is empty. */
export function worldText(bible: WritingBible): string {
  return bible.world || bible.rules;
}

export function editBible(plan: WritingStructure, patch: Partial<WritingBible>): WritingStructure {
  return { ...plan, bible: { ...plan.bible, ...patch } };
}

/** One box edits both: the page shows them as "世界与规则". */
export function editWorld(plan: WritingStructure, text: string): WritingStructure {
  return editBible(plan, { world: text, rules: text });
}

export function editChapterPlan(plan: WritingStructure, index: number, patch: Partial<ChapterPlan>): WritingStructure {
  return { ...plan, chapterPlans: plan.chapterPlans.map((item, at) => (at === index ? { ...item, ...patch } : item)) };
}

export function editScene(plan: WritingStructure, index: number, patch: Partial<SceneCard>): WritingStructure {
  return { ...plan, scenes: plan.scenes.map((scene, at) => (at === index ? { ...scene, ...patch } : scene)) };
}

export function editShot(plan: WritingStructure, sceneIndex: number, shotIndex: number, patch: Partial<ShotCard>): WritingStructure {
  const scene = plan.scenes[sceneIndex];
  if (!scene) return plan;
  const shots = (scene.shots ?? []).map((shot, at) => (at === shotIndex ? { ...shot, ...patch } : shot));
  return editScene(plan, sceneIndex, { shots });
}

export function addChapterPlan(plan: WritingStructure, newId: () => string): WritingStructure {
  const count = plan.chapterPlans.length;
  const item: ChapterPlan = {
    id: newId(),
    volumeNo: 1,
    chapterNo: count + 1,
    title: `第${count + 1}章 · 新章节`,
    objective: '',
    conflict: '',
    turningPoint: '',
    hook: '',
    targetWords: 2200,
    status: 'draft',
    sortOrder: count,
  };
  return { ...plan, chapterPlans: [...plan.chapterPlans, item] };
}

export function addScene(plan: WritingStructure, newId: () => string): WritingStructure {
  const count = plan.scenes.length;
  const shot: ShotCard = {
    id: newId(),
    shotNo: 1,
    shotSize: '中景',
    camera: '固定',
    action: '',
    dialogue: '',
    sfx: '',
    transition: '',
    duration: 3,
    prompt: '',
    status: 'draft',
    sortOrder: 0,
  };
  const scene: SceneCard = {
    id: newId(),
    sceneNo: count + 1,
    title: `场景${count + 1} · 新场景`,
    location: '',
    timeOfDay: '日',
    objective: '',
    conflict: '',
    turningPoint: '',
    cast: [],
    props: [],
    visualFocus: '',
    status: 'draft',
    sortOrder: count,
    shots: [shot],
  };
  return { ...plan, scenes: [...plan.scenes, scene] };
}

export function shotLabel(shot: ShotCard): string {
  return `镜头 ${shot.shotNo} · ${shot.shotSize || '中景'}`;
}

/** The chapter the first planned item was written into, if any: creating writes over it. */
export function firstWrittenChapterId(plan: WritingStructure | null, kind: WriterKind): string | undefined {
  const first = kind === 'script' ? plan?.scenes[0] : plan?.chapterPlans[0];
  return first?.chapterId || undefined;
}
