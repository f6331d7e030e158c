import type { Chapter } from '../../../types';

/** A chapter's place in the list as shown: counted from 1, at least two digits. */
export function chapterNumber(index: number): string {
  return String(index + 1).padStart(2, '0');
}

/** The length shown under the editor: every UTF-16 code unit, spaces and line breaks included. */
export function textLength(text: string): number {
  return text.length;
}

/** The chapter shown: the selected one, or the first when the selection is not in the list. */
export function shownChapter(chapters: Chapter[], selectedId: string): Chapter | undefined {
  return chapters.find((chapter) => chapter.id === selectedId) ?? chapters[0];
}

/** Where the selection goes once a chapter is deleted: the one before it, else the new first. */
export function selectionAfterDelete(chapters: Chapter[], deletedId: string): string {
  const index = chapters.findIndex((chapter) => chapter.id === deletedId);
  const rest = chapters.filter((chapter) => chapter.id !== deletedId);
  if (rest.length === 0) return '';
  return rest[Math.max(0, index - 1)]?.id ?? rest[0].id;
}

export interface ChapterMove {
  chapters: Chapter[];
  /** The two sort-order saves to send at once. */
  saves: { id: string; sortOrder: number }[];
}

/**
 * Swaps the chapter with its neighbour (-1 earlier, +1 later) and their sort
 * orders; a chapter without one counts its list position. Nothing at either end.
 */
export function moveChapter(chapters: Chapter[], id: string, direction: -1 | 1): ChapterMove | null {
  const index = chapters.findIndex((chapter) => chapter.id === id);
  const other = index + direction;
  if (index < 0 || other < 0 || other >= chapters.length) return null;
  const movedOrder = chapters[index].sortOrder ?? index;
  const otherOrder = chapters[other].sortOrder ?? other;
  const moved = { ...chapters[index], sortOrder: otherOrder };
  const neighbour = { ...chapters[other], sortOrder: movedOrder };
  const next = [...chapters];
  next[other] = moved;
  next[index] = neighbour;
  return {
    chapters: next,
    saves: [
      { id: moved.id, sortOrder: otherOrder },
      { id: neighbour.id, sortOrder: movedOrder },
    ],
  };
}
