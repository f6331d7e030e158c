import type { Chapter, ProviderSettings } from '../types';

/**
 * Generation calls take the studio's model settings first so that every caller
 * looks alike; the service applies the provider settings saved on it instead.
 */
export type CallerSettings = ProviderSettings | null | undefined;

export type ChatRole = 'user' | 'assistant' | 'system';

export interface ChatMessage {
  role: ChatRole;
  content: string;
}

export interface ChatGenerationOptions {
  temperature?: number;
  maxTokens?: number;
}

export type MediaKind = 'image' | 'video';

export interface ImageGenerationOptions {
  count?: number;
  quality?: 'standard' | 'hd';
  style?: 'vivid' | 'natural';
  referenceUrls?: string[];
  referenceNames?: string[];
  model?: string;
}

export interface VideoGenerationOptions {
  seconds?: number;
  cameraMotion?: string;
  referenceUrl?: string;
  referenceName?: string;
  model?: string;
}

export interface GenerateResult {
  text?: string;
  taskId?: string;
  assetId?: string;
  assetUrl?: string;
  assetUrls?: string[];
  mode: 'live';
  /**
   * Set by `streamChat` when the answer broke off before the model finished
   * it: the Chinese reason why, while `text` holds the part that arrived. Keep
   * the text and show the reason; never take such an answer as complete.
   */
  incomplete?: string;
}

export type WriterOperation = 'plan' | 'create' | 'continue' | 'polish' | 'summary' | 'outline' | 'breakdown' | 'batch';

export interface CreativeState {
  projectId: string;
  kind: '小说' | '剧本';
  brief: string;
  bible: string;
  outline: string;
  continuity: string;
}

export type WriterChapter = Pick<Chapter, 'id' | 'title' | 'content'>;

// The writer answer as the service sends it; `Structure` is the writing plan's record type.
export interface WriterResult<Structure = unknown> {
  operation: WriterOperation;
  chapter?: WriterChapter;
  chapters?: WriterChapter[];
  creativeState?: CreativeState;
  structure?: Structure;
  plan?: Structure;
}

export interface WritingStructureRecord<Structure = unknown> {
  projectId: string;
  kind: string;
  structure: Structure;
}

export interface DraftVersion {
  id: string;
  chapterId?: string;
  label: string;
  source: string;
}

/** What an assist operation works on, and whether a create may write over a written first chapter. */
export interface WriterTarget {
  chapterId?: string;
  replace?: boolean;
}

/** A version as listed: its chapter (null for the whole project) and that text's length. */
export interface VersionEntry {
  id: string;
  chapterId: string | null;
  title: string;
  label: string;
  source: string;
  createdAt: string;
  length: number;
}

export interface VersionPreview extends VersionEntry {
  chapters: Pick<Chapter, 'id' | 'title' | 'content'>[];
}

export interface VersionRestore {
  restored: VersionEntry;
  /** The version holding what the restore replaced. */
  before: VersionEntry;
  /** The restored chapter; a new id when it had been deleted. */
  chapterId: string | null;
}
