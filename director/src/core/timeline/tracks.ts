import type { DirectorTimeline, Keyframe, TimelineTrack, TrackTarget } from '../project/types';
import { keyframeIndexAt, rewriteTrack, sameTarget } from './keyframes';
import { snapTime } from './time';
import { speed } from './speed';

/** The track of a target; when saved data holds several, the first one counts. */
export function findTrack(tracks: readonly TimelineTrack[], target: TrackTarget): TimelineTrack | undefined {
  return tracks.find((track) => sameTarget(track, target));
}

/**
 * A track's value at time t: before the first keyframe its value, after the last the last one's,
 * in between the two neighbours blended by the segment's speed curve. No keyframes, no value.
 */
export function sampleKeyframes<T>(
  keyframes: readonly Keyframe[],
  time: number,
  interpolate: (from: T, to: T, progress: number) => T,
): T | undefined {
  if (keyframes.length === 0) return undefined;
  const first = keyframes[0];
  const last = keyframes[keyframes.length - 1];
  if (keyframes.length === 1 || time <= first.time) return first.value as T;
  if (time >= last.time) return last.value as T;
  let next = 1;
  while (next < keyframes.length - 1 && keyframes[next].time < time) next += 1;
  const from = keyframes[next - 1];
  const to = keyframes[next];
  const u = (time - from.time) / Math.max(to.time - from.time, Number.MIN_VALUE);
  return interpolate(from.value as T, to.value as T, speed(u, from.easing?.outgoing, to.easing?.incoming));
}

/**
 * Writes an edited value to the timeline at the current time: into the keyframe at the snapped
 * time, created when auto-key is on; with auto-key off only an existing keyframe there changes.
 * A rewritten track moves to the end of the list.
 */
export function writeTrackValue(
  timeline: DirectorTimeline,
  target: TrackTarget,
  value: unknown,
  time: number,
  autoKey: boolean,
): DirectorTimeline {
  const at = snapTime(time, timeline.durationSeconds);
  const track = findTrack(timeline.tracks, target);
  const existing = track ? keyframeIndexAt(track.keyframes, at) : -1;
  if (!autoKey && existing < 0) return timeline;

  let keyframes: Keyframe[];
  if (track && existing >= 0) {
    keyframes = track.keyframes.map((keyframe, i) => (i === existing ? { ...keyframe, value } : keyframe));
  } else {
    keyframes = [...(track?.keyframes ?? []), { time: at, value }].sort((a, b) => a.time - b.time);
  }
  return rewriteTrack(timeline, target, keyframes);
}
