import { describe, expect, it } from 'vitest';
import type { DirectorTimeline, TrackTarget } from '../project/types';
import { speed } from './speed';
import { sameTime, snapTime } from './time';
import { findTrack, sampleKeyframes, writeTrackValue } from './tracks';

describe('the time grid', () => {
  it.each([
    [1.02, 10, 31 / 30],
    [1.04, 10, 31 / 30],
    [-1, 10, 0],
    [12, 10, 10],
    [Number.NaN, 10, 0],
    [Number.POSITIVE_INFINITY, 10, 0],
  ])('snaps %s within %s s to %s', (t, duration, snapped) => {
    expect(snapTime(t, duration)).toBeCloseTo(snapped, 12);
  });

  it('treats times less than half a frame apart as the same', () => {
    expect(sameTime(1, 1 + 1 / 61)).toBe(true);
    expect(sameTime(1, 1 + 1 / 59)).toBe(false);
  });
});

describe('speed curves', () => {
  it('is a straight line without handles or with the default ones', () => {
    expect(speed(0.25)).toBe(0.25);
    expect(speed(0.25, [1 / 3, 1 / 3], [-1 / 3, -1 / 3])).toBeCloseTo(0.25, 3);
  });

  it('starts slowly with an ease-in handle', () => {
    expect(speed(0.5, [0.42, 0], [0, 0])).toBeLessThan(0.5);
    expect(speed(0.25, [0.42, 0], [0, 0])).toBeLessThan(0.15);
  });

  it('stays on the ends outside the segment', () => {
    expect(speed(-0.1, [0.42, 0])).toBe(-0.1);
    expect(speed(1, [0.42, 0])).toBe(1);
  });
});

const lerp = (a: number, b: number, p: number) => a + (b - a) * p;

describe('reading a track', () => {
  const keyframes = [
    { time: 1, value: 10 },
    { time: 3, value: 30 },
    { time: 4, value: 0 },
  ];
  it.each([
    [0, 10],
    [1, 10],
    [2, 20],
    [3.5, 15],
    [9, 0],
  ])('at %s s gives %s', (t, value) => {
    expect(sampleKeyframes(keyframes, t, lerp)).toBeCloseTo(value, 9);
  });

  it('has no value without keyframes', () => {
    expect(sampleKeyframes([], 1, lerp)).toBeUndefined();
  });
});

describe('writing an edit to the timeline', () => {
  const pose: TrackTarget = { targetType: 'object', targetId: 'char_a', property: 'pose' };
  const other: TrackTarget = { targetType: 'object', targetId: 'char_a', property: 'position' };
  const timeline = (tracks: DirectorTimeline['tracks'] = []): DirectorTimeline => ({ durationSeconds: 10, tracks });

  it('changes nothing with auto-key off and no keyframe at the time', () => {
    const start = timeline([{ ...pose, keyframes: [{ time: 0, value: { a: 1 } }] }]);
    expect(writeTrackValue(start, pose, { a: 2 }, 1.02, false)).toBe(start);
  });

  it('updates the keyframe at the snapped time with auto-key off, keeping its easing, and moves the track last', () => {
    const start = timeline([
      { ...pose, keyframes: [{ time: 31 / 30, value: { a: 1 }, easing: { outgoing: [0.42, 0] } }] },
      { ...other, keyframes: [{ time: 0, value: [0, 0, 0] }] },
    ]);
    const next = writeTrackValue(start, pose, { a: 2 }, 1.04, false);
    expect(next.tracks.map((track) => track.property)).toEqual(['position', 'pose']);
    expect(findTrack(next.tracks, pose)!.keyframes).toEqual([{ time: 31 / 30, value: { a: 2 }, easing: { outgoing: [0.42, 0] } }]);
  });

  it('creates the track and keyframes in time order with auto-key on', () => {
    const created = writeTrackValue(timeline(), pose, { a: 1 }, 2, true);
    const added = writeTrackValue(created, pose, { a: 0 }, 0.5, true);
    expect(findTrack(added.tracks, pose)!.keyframes).toEqual([
      { time: 0.5, value: { a: 0 } },
      { time: 2, value: { a: 1 } },
    ]);
  });

  it('keeps one track per target, dropping duplicates of saved data when it rewrites', () => {
    const start = timeline([
      { ...pose, keyframes: [{ time: 0, value: { a: 1 } }] },
      { ...pose, keyframes: [{ time: 5, value: { a: 9 } }] },
    ]);
    const next = writeTrackValue(start, pose, { a: 2 }, 0, false);
    expect(next.tracks).toEqual([{ ...pose, keyframes: [{ time: 0, value: { a: 2 } }] }]);
  });
});
