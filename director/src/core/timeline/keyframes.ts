import type { DirectorTimeline, Keyframe, KeyframeEasing, TimelineTrack, TrackTarget } from '../project/types';
import { FRAMES_PER_SECOND, sameTime, snapTime } from './time';

export const sameTarget = (a: TrackTarget, b: TrackTarget) =>
  a.targetType === b.targetType && a.targetId === b.targetId && a.property === b.property;

export const trackKey = ({ targetType, targetId, property }: TrackTarget) => `${targetType}\u0000${targetId}\u0000${property}`;

const byTime = (a: Keyframe, b: Keyframe) => a.time - b.time;

export const keyframeIndexAt = (keyframes: readonly Keyframe[], time: number) => keyframes.findIndex((keyframe) => sameTime(keyframe.time, time));

/** The keyframe at `from` placed at `to`, replacing one already there; without one at `from` nothing moves. */
export function moveKeyframe(keyframes: readonly Keyframe[], from: number, to: number): readonly Keyframe[] {
  const moving = keyframes[keyframeIndexAt(keyframes, from)];
  if (!moving) return keyframes;
  const rest = keyframes.filter((keyframe) => keyframe !== moving && !sameTime(keyframe.time, to));
  return [...rest, { ...moving, time: to }].sort(byTime);
}

/**
 * Remaps every keyframe time from the range [start, end] to [newStart, newEnd] on the grid.
 * Keyframes that land on the same frame collapse into the one processed last.
 */
export function scaleKeyframes(
  keyframes: readonly Keyframe[],
  range: { start: number; end: number; newStart: number; newEnd: number },
  duration: number,
): Keyframe[] {
  const { start, end, newStart, newEnd } = range;
  const byFrame = new Map<number, Keyframe>();
  for (const keyframe of keyframes) {
    const time = snapTime(newStart + ((keyframe.time - start) / (end - start)) * (newEnd - newStart), duration);
    const frame = Math.round(time * FRAMES_PER_SECOND);
    byFrame.delete(frame);
    byFrame.set(frame, { ...keyframe, time });
  }
  return [...byFrame.values()].sort(byTime);
}

const hasHandle = (easing: KeyframeEasing | undefined) => !!easing && (easing.incoming !== undefined || easing.outgoing !== undefined);

/** A keyframe with this easing; an easing without handles is dropped. */
export function withEasing(keyframe: Keyframe, easing: KeyframeEasing | undefined): Keyframe {
  const { easing: _old, ...rest } = keyframe;
  if (!hasHandle(easing)) return rest;
  const kept: KeyframeEasing = {};
  if (easing!.outgoing) kept.outgoing = [...easing!.outgoing];
  if (easing!.incoming) kept.incoming = [...easing!.incoming];
  return { ...rest, easing: kept };
}

/**
 * Puts a target's keyframes back into the timeline: the track moves to the end of the list,
 * duplicates of it from saved data go, and a track left without keyframes is removed.
 */
export function rewriteTrack(timeline: DirectorTimeline, target: TrackTarget, keyframes: readonly Keyframe[]): DirectorTimeline {
  const others = timeline.tracks.filter((track) => !sameTarget(track, target));
  if (keyframes.length === 0) return { ...timeline, tracks: others };
  const track: TimelineTrack = {
    targetType: target.targetType,
    targetId: target.targetId,
    property: target.property,
    keyframes: [...keyframes],
  };
  return { ...timeline, tracks: [...others, track] };
}

/** The keyframes in time order; saved data may come unsorted. */
export function sortedKeyframes(keyframes: readonly Keyframe[]): readonly Keyframe[] {
  for (let i = 1; i < keyframes.length; i += 1) if (keyframes[i].time < keyframes[i - 1].time) return [...keyframes].sort(byTime);
  return keyframes;
}
