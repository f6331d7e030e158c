export interface PromptPreset {
  name: string;
  addedText: string;
}

export const PROMPT_PRESETS: readonly PromptPreset[] = [
  { name: '电影感漫剧', addedText: '电影感，清晰主体，层次丰富，适合漫剧分镜' },
  { name: '角色设定', addedText: '角色立绘，完整人物，全身构图，服装和发型清晰，纯净背景' },
  { name: '场景概念', addedText: '场景概念设计，空间关系明确，光影叙事，适合后续分镜' },
];

export const DEFAULT_PRESET = PROMPT_PRESETS[0].name;

/** A known preset name, or the default one for anything else. */
export function knownPreset(name: unknown): string {
  return PROMPT_PRESETS.some((preset) => preset.name === name) ? (name as string) : DEFAULT_PRESET;
}

/**
 * The prompt sent for a run: the description, the preset's words and what to
 * avoid, one per line. A blank description is allowed; the preset then leads.
 */
export function composePrompt(description: string, presetName: string, negativePrompt: string): string {
  const preset = PROMPT_PRESETS.find((candidate) => candidate.name === presetName);
  const negative = negativePrompt.trim();
  return [description.trim(), preset?.addedText ?? '', negative ? `避免：${negative}` : '']
    .filter((line) => line !== '')
    .join('\n');
}
