import { classifyModel, type ModelCategory, type ModelInfo } from '../../services';
import type { ProviderSettings } from '../../types';

/** The categories the studio keeps model pools for. */
export type PoolCategory = 'chat' | 'image' | 'video';

export const POOL_CATEGORIES: readonly PoolCategory[] = ['chat', 'image', 'video'];

const POOL_FIELD = { chat: 'chatModels', image: 'imageModels', video: 'videoModels' } as const;
const MAIN_FIELD = { chat: 'chatModel', image: 'imageModel', video: 'videoModel' } as const;

export const SAVED_MODEL_OWNER = '已保存';

/** Provider settings as the service reports them; the lists may be missing. */
export interface ProviderAnswer {
  baseUrl?: string;
  hasApiKey?: boolean;
  chatModel?: string;
  imageModel?: string;
  videoModel?: string;
  chatModels?: string[];
  imageModels?: string[];
  videoModels?: string[];
}

export function poolOf(form: ProviderSettings, category: PoolCategory): string[] {
  return form[POOL_FIELD[category]];
}

export function mainModelOf(form: ProviderSettings, category: PoolCategory): string {
  return form[MAIN_FIELD[category]];
}

/** Drops empty entries and repeats, keeping the first occurrence. */
function cleanPool(ids: readonly string[]): string[] {
  return [...new Set(ids.filter((id) => id !== ''))];
}

/** Stores a pool and keeps the category's main model equal to its first entry. */
export function withPool(form: ProviderSettings, category: PoolCategory, ids: readonly string[]): ProviderSettings {
  const pool = cleanPool(ids);
  return { ...form, [POOL_FIELD[category]]: pool, [MAIN_FIELD[category]]: pool[0] ?? '' };
}

export function togglePoolModel(pool: readonly string[], id: string): string[] {
  return pool.includes(id) ? pool.filter((entry) => entry !== id) : [...pool, id];
}

export function promotePoolModel(pool: readonly string[], id: string): string[] {
  const index = pool.indexOf(id);
  return index > 0 ? [id, ...pool.slice(0, index), ...pool.slice(index + 1)] : [...pool];
}

export function removePoolModel(pool: readonly string[], id: string): string[] {
  return pool.filter((entry) => entry !== id);
}

/** "主" for the main model, "备1", "备2", … for the backups after it. */
export function poolBadge(index: number): string {
  return index === 0 ? '主' : `备${index}`;
}

function listOrMain(list: unknown, main: string): string[] {
  if (Array.isArray(list)) return list.filter((id): id is string => typeof id === 'string');
  return main ? [main] : [];
}

/** The form the page starts with: the stored settings, each missing pool made from its main model. */
export function formFromSettings(settings: ProviderSettings): ProviderSettings {
  return {
    ...settings,
    chatModels: listOrMain(settings.chatModels, settings.chatModel),
    imageModels: listOrMain(settings.imageModels, settings.imageModel),
    videoModels: listOrMain(settings.videoModels, settings.videoModel),
  };
}

/**
 * Lays the service's provider settings over the form. The key is never reported
 * back, so the field is emptied, unless the user typed a key while the settings
 * were on their way: that one is theirs and stays.
 */
export function formWithProvider(form: ProviderSettings, answer: ProviderAnswer, keyTyped = false): ProviderSettings {
  const chatModel = answer.chatModel ?? '';
  const imageModel = answer.imageModel ?? '';
  const videoModel = answer.videoModel ?? '';
  return {
    ...form,
    baseUrl: answer.baseUrl ?? form.baseUrl,
    apiKey: keyTyped ? form.apiKey : '',
    chatModel,
    imageModel,
    videoModel,
    chatModels: listOrMain(answer.chatModels, chatModel),
    imageModels: listOrMain(answer.imageModels, imageModel),
    videoModels: listOrMain(answer.videoModels, videoModel),
  };
}

/**
 * Every model the pickers offer: the discovered ones, then the pooled ones that
 * discovery did not return (as saved models), each id once.
 */
export function modelChoices(discovered: readonly ModelInfo[], form: ProviderSettings): ModelInfo[] {
  const saved = POOL_CATEGORIES.flatMap((category) => poolOf(form, category)).map(
    (id): ModelInfo => ({ id, ownedBy: SAVED_MODEL_OWNER, category: classifyModel(id, SAVED_MODEL_OWNER) }),
  );
  const seen = new Set<string>();
  return [...discovered, ...saved].filter((model) => !seen.has(model.id) && seen.add(model.id));
}

export function categoryChoices(choices: readonly ModelInfo[], category: ModelCategory): ModelInfo[] {
  return choices.filter((model) => model.category === category);
}

export function searchChoices(choices: readonly ModelInfo[], search: string): ModelInfo[] {
  const needle = search.trim().toLowerCase();
  return choices.filter((model) => `${model.id} ${model.ownedBy ?? ''}`.toLowerCase().includes(needle));
}

export function countByCategory(models: readonly ModelInfo[], category: ModelCategory): number {
  return models.filter((model) => model.category === category).length;
}

const CHAT_WORDS = ['gpt', 'claude', 'gemini', 'qwen', 'deepseek', 'chat', 'llama'];
const IMAGE_WORDS = ['image', 'dall', 'flux', 'sdxl', 'midjourney'];
const VIDEO_WORDS = ['video', 'sora', 'wan', 'kling', 'veo', 'runway', 'luma', 'hailuo'];

// Proposals only seed an empty choice; the pool rebuild below still checks each
// proposal's own category, so a loose word match cannot put a model in the wrong pool.
const PROPOSAL_RULES: Record<PoolCategory, { any: string[]; none: string[] }> = {
  chat: { any: CHAT_WORDS, none: ['image', 'dall', 'flux', 'sdxl', ...VIDEO_WORDS] },
  image: { any: IMAGE_WORDS, none: [] },
  video: { any: VIDEO_WORDS, none: ['image', 'img', 'dall', 'flux', 'sdxl', 'midjourney'] },
};

export function proposeModel(discovered: readonly ModelInfo[], category: PoolCategory): string {
  const { any, none } = PROPOSAL_RULES[category];
  const match = discovered.find(({ id }) => {
    const lower = id.toLowerCase();
    return any.some((word) => lower.includes(word)) && !none.some((word) => lower.includes(word));
  });
  return match?.id ?? '';
}

/**
 * After a successful discovery: seed empty choices with proposals, then keep in
 * each pool only the models that belong to its category.
 */
export function formAfterDiscovery(form: ProviderSettings, discovered: readonly ModelInfo[]): ProviderSettings {
  const knownCategory = new Map(discovered.map((model) => [model.id, model.category]));
  const categoryOf = (id: string) => knownCategory.get(id) ?? classifyModel(id);
  return POOL_CATEGORIES.reduce((next, category) => {
    const main = mainModelOf(form, category) || proposeModel(discovered, category);
    const current = poolOf(form, category);
    const start = current.length > 0 ? current : main ? [main] : [];
    return withPool(next, category, start.filter((id) => categoryOf(id) === category));
  }, form);
}
