import type { CreativeTexts } from '../coWriter/coWriterRules';
import { EMPTY_CREATIVE } from '../coWriter/coWriterRules';
import type { WritingStructure } from '../plan/planTypes';
import { WRITER_TEXTS, type AssistOperation, type WriterKind, type WriterTexts } from '../writerKinds';

export const SAVED = '已保存到 SQLite';
export const SAVING = '保存中…';
export const SAVE_FAILED = '保存失败，请重试';

/** What one open writer page holds besides the chapters, which live in the studio store. */
export interface WriterState {
  kind: WriterKind;
  texts: WriterTexts;
  projectId: string;
  selectedId: string;
  creative: CreativeTexts;
  creativeSaving: boolean;
  note: string;
  saveState: string;
  plan: WritingStructure | null;
  approved: boolean;
  planSaving: boolean;
  /** An AI operation runs; one at a time. */
  busy: boolean;
  /** A plan confirmation or a batch runs. */
  planning: boolean;
  /** The running operation writes chapter text, so the editor only reads meanwhile. */
  writing: boolean;
  idea: string;
  assistChoice: AssistOperation;
}

export function initialWriterState(kind: WriterKind): WriterState {
  return {
    kind,
    texts: WRITER_TEXTS[kind],
    projectId: '',
    selectedId: '',
    creative: EMPTY_CREATIVE,
    creativeSaving: false,
    note: '',
    saveState: SAVED,
    plan: null,
    approved: false,
    planSaving: false,
    busy: false,
    planning: false,
    writing: false,
    idea: '',
    assistChoice: 'continue',
  };
}
