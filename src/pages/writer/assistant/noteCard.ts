import type { AssistOperation } from '../writerKinds';

const LABELS: Partial<Record<AssistOperation, string>> = { outline: '后续大纲', summary: '章节摘要', breakdown: '场次拆解' };

/** The note card is named after what the chosen assist operation puts into it. */
export function noteCardLabel(choice: AssistOperation): string {
  return LABELS[choice] ?? '创作笔记';
}

export function notePlaceholder(choice: AssistOperation): string {
  return choice === 'breakdown'
    ? 'AI 生成的场次表会显示在这里，可继续整理后复制到画布…'
    : '记录人物关系、伏笔、章节目标或 AI 生成的摘要…';
}
