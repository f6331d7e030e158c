import { KIND_TEXTS, type MediaKind } from './labOptions';
import { knownPreset } from './prompt';

export interface MediaPromptTemplate {
  id: string;
  name: string;
  prompt: string;
  negativePrompt: string;
  preset: string;
  /** ISO 8601 time of saving; empty for built-ins. */
  createdAt: string;
}

export const MAX_TEMPLATES = 24;

const builtIn = (id: string, name: string, prompt: string, negativePrompt: string, preset: string): MediaPromptTemplate => ({
  id,
  name,
  prompt,
  negativePrompt,
  preset,
  createdAt: '',
});

export const builtInMediaPromptTemplates: Record<MediaKind, readonly MediaPromptTemplate[]> = {
  image: [
    builtIn(
      'builtin-image-character',
      '角色立绘',
      '角色立绘：人物身份、年龄、外形、服装、姿态、表情和道具；全身构图，保持角色设计统一。',
      '低清晰度、额外手指、文字水印、裁切身体',
      '角色设定',
    ),
    builtIn(
      'builtin-image-scene',
      '场景概念',
      '场景概念：地点、时间、天气、空间层次、主体位置、光源方向和叙事氛围；画面适合漫剧分镜。',
      '空洞背景、透视错误、杂乱文字、过度噪点',
      '场景概念',
    ),
  ],
  video: [
    builtIn(
      'builtin-video-shot',
      '镜头分镜',
      '动态镜头：主体动作、动作起止、环境变化、镜头景别、运动方向和节奏；保持人物外观与首帧一致。',
      '跳帧、人物变形、镜头抖动、闪烁、字幕水印',
      '电影感漫剧',
    ),
    builtIn(
      'builtin-video-dialogue',
      '对白镜头',
      '对白镜头：角色关系、说话者、关键台词意图、面部表情、轻微镜头运动和环境声氛围；动作克制、便于剪辑。',
      '口型错位、无关人物、字幕、画面闪烁',
      '电影感漫剧',
    ),
  ],
};

const BUILT_IN_IDS = new Set(Object.values(builtInMediaPromptTemplates).flatMap((list) => list.map((template) => template.id)));

export type TemplateStorage = Pick<Storage, 'getItem' | 'setItem'>;

/** Each user keeps one library per media kind; nobody signed in shares "anonymous". */
export function mediaPromptStorageKey(kind: MediaKind, userId: string | undefined): string {
  return `tovani-media-prompt-templates-v2:${userId || 'anonymous'}:${kind}`;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

// A stored entry someone edited by hand must not break the page: entries that
// are not records with an id are skipped, and missing texts read as empty.
function storedTemplate(value: unknown): MediaPromptTemplate | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  if (typeof record.id !== 'string' || record.id === '') return null;
  return {
    id: record.id,
    name: text(record.name),
    prompt: text(record.prompt),
    negativePrompt: text(record.negativePrompt),
    preset: text(record.preset),
    createdAt: text(record.createdAt),
  };
}

function parseStored(raw: string | null): unknown {
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

/** The page's template list: the user's own, then the built-ins, at most 24 in all. */
export function readMediaPromptTemplates(kind: MediaKind, userId: string | undefined, storage: TemplateStorage): MediaPromptTemplate[] {
  const builtIns = builtInMediaPromptTemplates[kind];
  let stored: unknown;
  try {
    stored = parseStored(storage.getItem(mediaPromptStorageKey(kind, userId)));
  } catch {
    stored = undefined;
  }
  if (!Array.isArray(stored)) return [...builtIns];
  const own = stored.map(storedTemplate).filter((template): template is MediaPromptTemplate => template !== null);
  // One entry per id, so that a hand-edited copy of a built-in does not show twice.
  const byId = new Map<string, MediaPromptTemplate>();
  for (const template of [...own, ...builtIns]) if (!byId.has(template.id)) byId.set(template.id, template);
  return [...byId.values()].slice(0, MAX_TEMPLATES);
}

/** Stores the user's own templates; the built-ins are never written. A refused write is dropped. */
export function writeMediaPromptTemplates(
  kind: MediaKind,
  list: readonly MediaPromptTemplate[],
  userId: string | undefined,
  storage: TemplateStorage,
): void {
  const own = list.filter((template) => !BUILT_IN_IDS.has(template.id));
  try {
    storage.setItem(mediaPromptStorageKey(kind, userId), JSON.stringify(own));
  } catch {
    // Full or unavailable storage: the list lives on in memory for this visit.
  }
}

/** The name of a template saved without one: counted over the whole list, built-ins included. */
export function templateName(typed: string, kind: MediaKind, list: readonly MediaPromptTemplate[]): string {
  const name = typed.trim();
  if (name) return name;
  return `${KIND_TEXTS[kind].templateNamePrefix}${list.length + 1}`;
}

/** Puts a new template first; a full list loses its last entry. */
export function withNewTemplate(list: readonly MediaPromptTemplate[], template: MediaPromptTemplate): MediaPromptTemplate[] {
  return [template, ...list].slice(0, MAX_TEMPLATES);
}

/** What applying a template restores on the page. */
export function templateContent(template: MediaPromptTemplate) {
  return {
    description: template.prompt,
    negativePrompt: template.negativePrompt ?? '',
    preset: knownPreset(template.preset),
  };
}
