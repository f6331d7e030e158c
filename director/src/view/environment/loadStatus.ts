import { createStore } from 'zustand/vanilla';

export type PanoramaLoadState = 'idle' | 'loading' | 'ready' | 'error';

/** How far the shown panorama's picture has loaded; the error card over the view reads it. */
export const panoramaLoadStatus = createStore<{ state: PanoramaLoadState }>(() => ({ state: 'idle' }));
