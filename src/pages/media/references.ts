/** One reference image of the image page; the list order is the order the model gets. */
export interface MediaReference {
  id: string;
  name: string;
  /** The uploaded asset's loadable address: what is sent. */
  url: string;
  /** The chosen file itself, for showing only. */
  preview: string;
}

/** The video page's first frame; all three texts empty when none is set. */
export interface FirstFrame {
  url: string;
  name: string;
  preview: string;
}

export const MAX_REFERENCES = 7;
export const NO_FIRST_FRAME: FirstFrame = { url: '', name: '', preview: '' };

/** Appends an upload; with the list full it is stored on the service but does not join. */
export function withReference(list: readonly MediaReference[], reference: MediaReference): MediaReference[] {
  return [...list, reference].slice(0, MAX_REFERENCES);
}

/** Swaps a reference with its neighbour before (-1) or after (+1); past either end nothing moves. */
export function movedReference(list: readonly MediaReference[], id: string, offset: -1 | 1): readonly MediaReference[] {
  const from = list.findIndex((reference) => reference.id === id);
  const to = from + offset;
  if (from < 0 || to < 0 || to >= list.length) return list;
  const next = [...list];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}

export function withoutReference(list: readonly MediaReference[], id: string): MediaReference[] {
  return list.filter((reference) => reference.id !== id);
}
