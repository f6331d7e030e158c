import type { Chapter } from '../../../types';

/** The fields a chapter save carries: only those that changed. */
export type ChapterFields = Partial<Pick<Chapter, 'title' | 'content' | 'sortOrder'>>;

/** One save holding both; a field of the later one replaces the same field of the earlier. */
export function mergeFields(earlier: ChapterFields | null | undefined, later: ChapterFields | null | undefined): ChapterFields {
  return { ...earlier, ...later };
}

export function hasFields(fields: ChapterFields | null | undefined): fields is ChapterFields {
  return !!fields && Object.keys(fields).length > 0;
}

/**
 * The chapters as the service listed them, with every change that has not
 * reached it yet laid over them, so a reload never takes back what was typed.
 */
export function overlayUnsaved(chapters: Chapter[], unsaved: ReadonlyMap<string, ChapterFields>): Chapter[] {
  if (unsaved.size === 0) return chapters;
  return chapters.map((chapter) => {
    const fields = unsaved.get(chapter.id);
    return fields ? { ...chapter, ...fields } : chapter;
  });
}

/** Reads stored unsaved changes; anything that is not a chapter's text, title or order is dropped. */
export function readUnsaved(raw: string | null): Record<string, ChapterFields> {
  let parsed: unknown;
  try {
    parsed = raw ? JSON.parse(raw) : null;
  } catch {
    return {};
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return {};
  const result: Record<string, ChapterFields> = {};
  for (const [id, value] of Object.entries(parsed as Record<string, unknown>)) {
    if (!value || typeof value !== 'object') continue;
    const stored = value as Record<string, unknown>;
    const fields: ChapterFields = {};
    if (typeof stored.title === 'string') fields.title = stored.title;
    if (typeof stored.content === 'string') fields.content = stored.content;
    if (typeof stored.sortOrder === 'number' && Number.isFinite(stored.sortOrder)) fields.sortOrder = stored.sortOrder;
    if (hasFields(fields)) result[id] = fields;
  }
  return result;
}
