/** Playback advances at most this often, however fast the display refreshes. */
export const PLAYBACK_STEP_MS = 1000 / 60;

export interface PlaybackClock {
  startTime: number;
  startedAt: number;
  /** Reference for the next step; kept on the step cadence, not on the frame that ran it. */
  lastStep: number;
}

/** Starting at or past the end plays from the beginning again. */
export function startPlayback(time: number, duration: number, now: number): { clock: PlaybackClock; time: number } {
  const startTime = time >= duration ? 0 : time;
  return { clock: { startTime, startedAt: now, lastStep: now }, time: startTime };
}

export type PlaybackStep = { clock: PlaybackClock; time: number; stop: boolean } | null;

/**
 * The time shown at `now`, or null when it is too early for a step. Without looping, playback
 * ends exactly at the duration; with looping the time wraps around it.
 */
export function playbackStep(clock: PlaybackClock, now: number, duration: number, loop: boolean): PlaybackStep {
  const since = now - clock.lastStep;
  if (since < PLAYBACK_STEP_MS) return null;
  const next = { ...clock, lastStep: now - (since % PLAYBACK_STEP_MS) };
  const time = clock.startTime + (now - clock.startedAt) / 1000;
  if (!loop && time >= duration) return { clock: next, time: duration, stop: true };
  return { clock: next, time: loop && duration > 0 ? time % duration : time, stop: false };
}
