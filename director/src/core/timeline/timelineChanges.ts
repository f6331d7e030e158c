import type { Change } from '../editor/editor';
import { DEFAULT_TIMELINE_HEIGHT, type DirectorState } from '../editor/state';
import type { DirectorTimeline, Keyframe, KeyframeEasing, TrackTarget } from '../project/types';
import { currentValue } from './currentValue';
import { keyframeIndexAt, moveKeyframe, rewriteTrack, scaleKeyframes, withEasing } from './keyframes';
import { FRAMES_PER_SECOND, snapTime } from './time';
import { findTrack } from './tracks';

export const MIN_TIMELINE_HEIGHT = 140;

const durationOf = (state: DirectorState) => state.project.timeline.durationSeconds;
const clampTime = (t: number, duration: number) => Math.min(Math.max(Number.isFinite(t) ? t : 0, 0), duration);

const withTimeline = (state: DirectorState, timeline: DirectorTimeline): DirectorState =>
  timeline === state.project.timeline ? state : { ...state, project: { ...state.project, timeline } };

/** Rewrites the keyframes of each target's track; targets without a track are left alone. */
function editTracks(state: DirectorState, targets: readonly TrackTarget[], edit: (keyframes: readonly Keyframe[]) => readonly Keyframe[]) {
  let timeline = state.project.timeline;
  for (const target of targets) {
    const track = findTrack(timeline.tracks, target);
    if (!track) continue;
    const keyframes = edit(track.keyframes);
    if (keyframes !== track.keyframes) timeline = rewriteTrack(timeline, target, keyframes);
  }
  return timeline;
}

// Page state of the timeline: never saved, never undone.

export const setTimelineTime =
  (t: number, snap = true): Change =>
  (state) => {
    const duration = durationOf(state);
    const timelineTime = snap ? snapTime(t, duration) : clampTime(t, duration);
    if (timelineTime === state.timelineTime && state.timelineKeyframePreview === null) return state;
    return { ...state, timelineTime, timelineKeyframePreview: null };
  };

/** Shows the keyframes of `targets` at `from` as if they stood at `to`, which becomes the time. */
export const previewTimelineKeyframes =
  (targets: TrackTarget[], from: number, to: number): Change =>
  (state) => {
    const timelineTime = snapTime(to, durationOf(state));
    return { ...state, timelineTime, timelineKeyframePreview: { targets, from, to: timelineTime } };
  };

export const setTimelinePlaying =
  (timelinePlaying: boolean): Change =>
  (state) =>
    state.timelinePlaying === timelinePlaying ? state : { ...state, timelinePlaying };

export const setTimelineExporting =
  (timelineExporting: boolean): Change =>
  (state) =>
    state.timelineExporting === timelineExporting ? state : { ...state, timelineExporting };

export const toggleTimelineAutoKey: Change = (state) => ({ ...state, timelineAutoKey: !state.timelineAutoKey });

export const setTimelineHeight =
  (h: number): Change =>
  (state) => {
    const timelineHeight = Number.isFinite(h) ? Math.max(MIN_TIMELINE_HEIGHT, Math.round(h)) : DEFAULT_TIMELINE_HEIGHT;
    return timelineHeight === state.timelineHeight ? state : { ...state, timelineHeight };
  };

// Edits of the animation: part of the project, one undo step each.

/** The duration never cuts off a keyframe and stays on the frame grid. */
export const setTimelineDuration =
  (d: number): Change =>
  (state) => {
    const { timeline } = state.project;
    const latest = Math.max(1 / FRAMES_PER_SECOND, ...timeline.tracks.flatMap((track) => track.keyframes.map((keyframe) => keyframe.time)));
    const wanted = Number.isFinite(d) ? Math.max(latest, d) : timeline.durationSeconds;
    // A hair of tolerance keeps 5 s at 150 frames instead of rounding it up to 151.
    const durationSeconds = Math.ceil(wanted * FRAMES_PER_SECOND - 1e-9) / FRAMES_PER_SECOND;
    const next = withTimeline(state, { ...timeline, durationSeconds });
    return { ...next, timelineTime: Math.min(state.timelineTime, durationSeconds) };
  };

/** At the current time: removes each target's keyframe there, or keys its current value. */
export const toggleTimelineKeyframes =
  (targets: TrackTarget[]): Change =>
  (state) => {
    const at = snapTime(state.timelineTime, durationOf(state));
    let timeline = state.project.timeline;
    for (const target of targets) {
      const keyframes = findTrack(timeline.tracks, target)?.keyframes ?? [];
      const existing = keyframeIndexAt(keyframes, at);
      if (existing >= 0) {
        timeline = rewriteTrack(timeline, target, keyframes.filter((_, i) => i !== existing));
        continue;
      }
      const value = currentValue(state.project, at, target);
      if (value === undefined) continue;
      timeline = rewriteTrack(timeline, target, [...keyframes, { time: at, value }].sort((a, b) => a.time - b.time));
    }
    return withTimeline(state, timeline);
  };

export const moveTimelineKeyframes =
  (targets: TrackTarget[], from: number, to: number): Change =>
  (state) => {
    const at = snapTime(to, durationOf(state));
    const timeline = editTracks(state, targets, (keyframes) => moveKeyframe(keyframes, from, at));
    return { ...withTimeline(state, timeline), timelineTime: at, timelineKeyframePreview: null };
  };

export const scaleTimelineKeyframes =
  (targets: TrackTarget[], start: number, end: number, newStart: number, newEnd: number): Change =>
  (state) => {
    const duration = durationOf(state);
    const range = { start, end, newStart: snapTime(newStart, duration), newEnd: snapTime(newEnd, duration) };
    if (!(end - start > 0) || !(range.newEnd > range.newStart)) return state;
    return withTimeline(state, editTracks(state, targets, (keyframes) => scaleKeyframes(keyframes, range, duration)));
  };

export interface TimedEasing {
  time: number;
  easing: KeyframeEasing | undefined;
}

export const setTimelineKeyframeEasings =
  (targets: TrackTarget[], easings: TimedEasing[]): Change =>
  (state) =>
    withTimeline(
      state,
      editTracks(state, targets, (keyframes) => {
        let result = keyframes;
        for (const { time, easing } of easings) {
          const index = keyframeIndexAt(result, time);
          if (index >= 0) result = result.map((keyframe, i) => (i === index ? withEasing(keyframe, easing) : keyframe));
        }
        return result;
      }),
    );
