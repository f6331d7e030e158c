import { describe, expect, it } from 'vitest';
import { TRACKED } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { testEditor } from '../editor/testDoubles';
import { updateObjectTransform } from '../objects/objectEdits';
import { sceneAfter } from '../objects/testScene';
import type { Keyframe, TrackTarget } from '../project/types';
import { evaluateState } from './evaluate';
import { playbackStep, startPlayback } from './playback';
import {
  moveTimelineKeyframes,
  scaleTimelineKeyframes,
  setTimelineDuration,
  setTimelineHeight,
  setTimelineKeyframeEasings,
  setTimelineTime,
  toggleTimelineKeyframes,
} from './timelineChanges';
import { findTrack } from './tracks';

const position: TrackTarget = { targetType: 'object', targetId: 'char_default_a', property: 'position' };
const keyed = (times: number[]): DirectorState => {
  const state = sceneAfter();
  const keyframes = times.map((time) => ({ time, value: [time, 0, 0] }));
  return { ...state, project: { ...state.project, timeline: { durationSeconds: 10, tracks: [{ ...position, keyframes }] } } };
};
const times = (state: DirectorState) => findTrack(state.project.timeline.tracks, position)?.keyframes.map((k: Keyframe) => k.time);

describe('keyframe operations', () => {
  it('toggles a keyframe on the grid point nearest the time, and off again from the same grid point', () => {
    const on = toggleTimelineKeyframes([position])(setTimelineTime(1.02, false)(sceneAfter()));
    expect(times(on)).toEqual([31 / 30]);
    expect(findTrack(on.project.timeline.tracks, position)!.keyframes[0].value).toEqual([0, 0, 0]);
    const off = toggleTimelineKeyframes([position])(setTimelineTime(1.04, false)(on));
    expect(off.project.timeline.tracks).toEqual([]);
  });

  it('keys nothing for a target that does not exist', () => {
    const state = sceneAfter();
    expect(toggleTimelineKeyframes([{ ...position, targetId: 'gone' }])(state)).toBe(state);
  });

  it('moves a keyframe onto another, replacing it, and makes the new time current', () => {
    const moved = moveTimelineKeyframes([position], 1, 2)(keyed([0, 1, 2]));
    expect(times(moved)).toEqual([0, 2]);
    expect(findTrack(moved.project.timeline.tracks, position)!.keyframes[1].value).toEqual([1, 0, 0]);
    expect(moved.timelineTime).toBe(2);
  });

  it.each([
    ['halves a range', [0, 4, 0, 2], [0, 1, 2, 3, 4], [0, 0.5, 1, 1.5, 2]],
    ['collapses onto the grid', [0, 4, 0, 0.05], [0, 1, 2, 3, 4], [0, 1 / 30, 2 / 30]],
    ['ignores an empty source range', [2, 2, 0, 4], [0, 2], [0, 2]],
    ['ignores a reversed target range', [0, 4, 3, 1], [0, 2], [0, 2]],
  ])('scaling %s', (_name, [start, end, newStart, newEnd], before, after) => {
    const scaled = scaleTimelineKeyframes([position], start, end, newStart, newEnd)(keyed(before));
    after.forEach((time, i) => expect(times(scaled)![i]).toBeCloseTo(time, 9));
    expect(times(scaled)).toHaveLength(after.length);
  });

  it.each([
    [3, [5], 5],
    [2.01, [], 61 / 30],
    [0, [], 1 / 30],
    [Number.NaN, [], 10],
  ])('a duration of %s with keyframes at %j becomes %s', (asked, keyTimes, duration) => {
    const state = { ...keyed(keyTimes as number[]), timelineTime: 9 };
    const next = setTimelineDuration(asked)(keyTimes.length ? state : { ...state, project: { ...state.project, timeline: { durationSeconds: 10, tracks: [] } } });
    expect(next.project.timeline.durationSeconds).toBeCloseTo(duration, 9);
    expect(next.timelineTime).toBe(Math.min(9, next.project.timeline.durationSeconds));
  });

  it.each([
    [100, 140],
    [300.6, 301],
    [Number.NaN, 260],
  ])('a panel height of %s gives %s', (asked, height) => {
    expect(setTimelineHeight(asked)({ ...sceneAfter(), timelineHeight: 200 }).timelineHeight).toBe(height);
  });

  it('sets an easing only where it has a handle', () => {
    const eased = setTimelineKeyframeEasings([position], [
      { time: 0, easing: { outgoing: [0.42, 0] } },
      { time: 1, easing: {} },
    ])(keyed([0, 1]));
    const [first, second] = findTrack(eased.project.timeline.tracks, position)!.keyframes;
    expect(first.easing).toEqual({ outgoing: [0.42, 0] });
    expect(second).not.toHaveProperty('easing');
  });
});

describe('edits and the timeline', () => {
  it('with auto-key off, moving an animated object changes only its stored place; the track is what shows', () => {
    const state = setTimelineTime(0.5)(keyed([0, 1]));
    const moved = updateObjectTransform('char_default_a', { position: [7, 7, 7] })(state);
    expect(moved.project.objects[0].transform.position).toEqual([7, 7, 7]);
    expect(moved.project.timeline).toBe(state.project.timeline);
    expect(evaluateState(moved).objectById.get('char_default_a')!.transform.position).toEqual([0.5, 0, 0]);
  });

  it('undoes a keyframe move in one step and keeps the time within the restored duration', () => {
    const { editor } = testEditor();
    editor.apply(() => keyed([0, 1]), TRACKED);
    editor.apply(moveTimelineKeyframes([position], 1, 3), TRACKED);
    expect(times(editor.getState())).toEqual([0, 3]);
    editor.undo();
    expect(times(editor.getState())).toEqual([0, 1]);
    expect(editor.getState().timelineTime).toBe(3);
  });
});

describe('playback', () => {
  it('steps at most sixty times a second and stops exactly at the end without looping', () => {
    const { clock, time } = startPlayback(10, 10, 1000);
    expect(time).toBe(0);
    expect(playbackStep(clock, 1010, 10, false)).toBeNull();
    expect(playbackStep(clock, 1500, 10, false)).toMatchObject({ time: 0.5, stop: false });
    expect(playbackStep(clock, 12000, 10, false)).toMatchObject({ time: 10, stop: true });
  });

  it('wraps around the duration when looping', () => {
    const { clock } = startPlayback(9, 10, 0);
    expect(playbackStep(clock, 1500, 10, true)!.time).toBeCloseTo(0.5, 9);
  });
});
