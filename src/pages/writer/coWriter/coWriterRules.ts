import type { CreativeState, WriterResult } from '../../../services';
import { readPlan } from '../plan/planRules';
import type { WritingStructure } from '../plan/planTypes';
import type { AssistOperation } from '../writerKinds';

/** The four texts of the creative state the page edits. */
export type CreativeTexts = Pick<CreativeState, 'brief' | 'bible' | 'outline' | 'continuity'>;

export const EMPTY_CREATIVE: CreativeTexts = { brief: '', bible: '', outline: '', continuity: '' };

const CREATIVE_FIELDS = ['brief', 'bible', 'outline', 'continuity'] as const;

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The creative state as loaded: a missing field counts as empty. */
export function readCreative(value: unknown): CreativeTexts {
  const fields = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  return Object.fromEntries(CREATIVE_FIELDS.map((key) => [key, text(fields[key])])) as CreativeTexts;
}

/** The note a loaded creative state gives: continuity, else outline, else bible. */
export function noteFromCreative(state: CreativeTexts): string {
  return state.continuity || state.outline || state.bible;
}

/** What a fresh plan sets: the plan itself, the note and the creative state. */
export function afterPlan(result: WriterResult, idea: string) {
  const state = readCreative(result.creativeState);
  return {
    plan: readPlan(result.structure) ?? readPlan(result.plan),
    note: state.bible || state.outline,
    creative: {
      brief: state.brief || idea,
      bible: state.bible,
      outline: state.outline,
      continuity: state.continuity || '规划已生成，等待确认',
    },
  };
}

/**
 * The note after an assist operation, or null when it stays. An outline
 * answer lands in the outline, and the note card then reads "后续大纲": it
 * shows that new outline rather than the continuity it would otherwise prefer.
 */
export function noteAfterAssist(operation: AssistOperation, state: CreativeTexts): string | null {
  if (operation === 'outline') return state.outline || state.continuity;
  if (operation === 'summary' || operation === 'breakdown') return state.continuity || state.outline;
  return null;
}

/** Each field takes the answer's value when that is not empty. */
export function mergeCreative(current: CreativeTexts, answer: CreativeTexts): CreativeTexts {
  return Object.fromEntries(CREATIVE_FIELDS.map((key) => [key, answer[key] || current[key]])) as CreativeTexts;
}

/** The brief sent with create and batch. */
export function briefFor(creative: CreativeTexts, plan: WritingStructure | null): string {
  return creative.brief.trim() || plan?.bible.premise.trim() || '';
}

/** How many a finished batch reports: the chapters it wrote, else the size asked for. */
export function batchDoneCount(result: WriterResult, size: number): number {
  return result.chapters?.length || size;
}

/** A reply without the parts the page reads is a failed operation. */
export function requireParts(result: WriterResult, parts: ('chapter' | 'creativeState')[]): WriterResult {
  for (const part of parts) {
    if (!result || typeof result[part] !== 'object' || result[part] === null) throw new Error('AI 写作服务返回的结果不完整');
  }
  return result;
}
