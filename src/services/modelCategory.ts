export type ModelCategory = 'chat' | 'image' | 'video' | 'audio' | 'embedding' | 'moderation' | 'other';

export interface ModelInfo {
  id: string;
  ownedBy?: string;
  category: ModelCategory;
}

/** Display order of the categories wherever they are listed together. */
export const MODEL_CATEGORIES: readonly ModelCategory[] = ['chat', 'image', 'video', 'audio', 'embedding', 'moderation', 'other'];

// Tested in this order: a family name (qwen, gpt, …) says less about a model
// than a capability word, so speech, image or safety models of a chat family
// land in their capability's category.
const CATEGORY_RULES: ReadonlyArray<{ category: ModelCategory; words: readonly string[]; pattern?: RegExp }> = [
  { category: 'moderation', words: ['moderation', 'safety', 'guard', 'classifier'] },
  { category: 'embedding', words: ['embedding', 'embed', 'bge-', 'e5-', 'rerank', 'retriev'] },
  { category: 'audio', words: ['audio', 'tts', 'speech', 'whisper', 'music', 'sonic'] },
  {
    category: 'image',
    words: ['image', 'img', 'dall', 'flux', 'sdxl', 'stable-diffusion', 'midjourney', 'kolors', 'qwen-image', 'seedream', 'ideogram', 'recraft'],
  },
  {
    category: 'video',
    words: ['video', 'sora', 'kling', 'veo', 'runway', 'luma', 'hailuo', 'cogvide', 'mochi', 'ltx'],
    pattern: /wan\d/,
  },
  {
    category: 'chat',
    words: ['chat', 'gpt', 'claude', 'gemini', 'qwen', 'deepseek', 'llama', 'mistral', 'glm', 'yi-', 'doubao', 'ernie', 'command-r', 'mixtral', 'phi-'],
  },
];

export function classifyModel(id: string, owner = ''): ModelCategory {
  const text = `${id} ${owner}`.toLowerCase();
  const rule = CATEGORY_RULES.find(({ words, pattern }) => words.some((word) => text.includes(word)) || pattern?.test(text));
  return rule?.category ?? 'other';
}
