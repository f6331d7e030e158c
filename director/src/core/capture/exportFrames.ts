import { FRAMES_PER_SECOND } from '../timeline/time';

/** Frames of an export: one per thirtieth of a second of the timeline, the end itself not included. */
export function exportFrameCount(durationSeconds: number): number {
  return Number.isFinite(durationSeconds) && durationSeconds > 0 ? Math.round(durationSeconds * FRAMES_PER_SECOND) : 0;
}

/** The timeline time of frame i, exactly on the grid. */
export const exportFrameTime = (index: number): number => index / FRAMES_PER_SECOND;

/** Microsecond timestamps for the encoder; rounded, so that frame durations add up to the whole. */
export const frameTimestamp = (index: number): number => Math.round((index * 1e6) / FRAMES_PER_SECOND);
