import { createStore } from 'zustand/vanilla';

export interface Notice {
  id: number;
  text: string;
}

/** One message at a time over the 3D view; a newer one replaces it. */
export const noticeStore = createStore<{ notice: Notice | null }>(() => ({ notice: null }));

let counter = 0;
export function showNotice(text: string) {
  counter += 1;
  noticeStore.setState({ notice: { id: counter, text } });
}

export function dismissNotice(id: number) {
  if (noticeStore.getState().notice?.id === id) noticeStore.setState({ notice: null });
}
