import { describe, expect, it } from 'vitest';
import type { DirectorState } from '../editor/state';
import type { Vec3 } from '../math/vec3';
import type { TimelineTrack, TrackTarget } from '../project/types';
import { selectCrowd, selectObject } from '../selection/selection';
import { evaluateState } from '../timeline/evaluate';
import { addCrowdCharacters } from './crowd';
import { gizmoEdit } from './gizmoEdit';
import { gizmoTarget } from './gizmoTarget';
import { sceneAfter } from './testScene';

const CHAR = 'char_default_a';
const track = (targetType: TrackTarget['targetType'], targetId: string, property: TrackTarget['property'], from: unknown, to: unknown): TimelineTrack => ({
  targetType,
  targetId,
  property,
  keyframes: [
    { time: 0, value: from },
    { time: 2, value: to },
  ],
});

/** A scene animated between 0 s and 2 s, shown half way. */
function animated(state: DirectorState, autoKey: boolean, ...tracks: TimelineTrack[]): DirectorState {
  return { ...state, timelineTime: 1, timelineAutoKey: autoKey, project: { ...state.project, timeline: { durationSeconds: 10, tracks } } };
}

const crowdScene = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 }), selectCrowd('crowd_1'));
const aimedCamera = (() => {
  const state = sceneAfter(selectObject('cam_object_1'));
  const cameras = state.project.cameras.map((camera) => ({ ...camera, targetMode: 'object' as const, targetObjectId: CHAR }));
  return { ...state, project: { ...state.project, cameras } };
})();

const scenes: Array<[string, (autoKey: boolean) => DirectorState]> = [
  ['an animated character', (autoKey) => animated(sceneAfter(selectObject(CHAR)), autoKey, track('object', CHAR, 'position', [0, 0, 0], [4, 0, 0]), track('object', CHAR, 'rotation', [0, 0, 0], [0, 2, 0]))],
  [
    'an animated crowd',
    (autoKey) =>
      animated(crowdScene, autoKey, track('crowd', 'crowd_1', 'position', [0, 0, 4], [4, 0, 6]), track('crowd', 'crowd_1', 'rotation', [0, 0, 0], [0.4, 1.2, 0]), track('crowd', 'crowd_1', 'scale', [1, 1, 1], [2, 2, 2])),
  ],
  ['a camera position moving and turning', (autoKey) => animated(sceneAfter(selectObject('cam_object_1')), autoKey, track('camera', 'cam_1', 'position', [1.2, 2.2, 9], [5, 3, 6]), track('camera', 'cam_1', 'rotation', [0, 0, 0], [0.2, 0.8, 0.1]))],
  ['a camera position aimed at a walking character', (autoKey) => animated(aimedCamera, autoKey, track('object', CHAR, 'position', [0, 0, 0], [6, 0, -3]), track('camera', 'cam_1', 'position', [1.2, 2.2, 9], [-3, 1, 7]))],
];

const shownTarget = (state: DirectorState) => gizmoTarget({ ...state, project: evaluateState(state).project })!;
const closeTo = (actual: Vec3, expected: Vec3) => expected.forEach((value, i) => expect(actual[i]).toBeCloseTo(value, 5));

describe('a gizmo drag of something animated, between its keyframes', () => {
  const cases = scenes.flatMap(([name, scene]) =>
    (['position', 'rotation', 'scale'] as const).flatMap((part) => [true, false].map((autoKey) => [name, part, autoKey, scene] as const)),
  );

  it.each(cases)('%s: a %s drag that has not moved yet changes nothing shown (auto-key %s)', (_name, part, autoKey, scene) => {
    const state = scene(autoKey);
    const before = shownTarget(state);
    const after = gizmoEdit(before, { [part]: before.transform[part] })(state);
    const shown = shownTarget(after);
    (['position', 'rotation', 'scale'] as const).forEach((each) => closeTo(shown.transform[each], before.transform[each]));
    if (before.kind === 'camera') closeTo(evaluateState(after).views.get('cam_1')!.target, evaluateState(state).views.get('cam_1')!.target);
  });

  // Playback stops between the 1/30 s grid points that keyframes are written on.
  it.each(scenes)('%s, after playback stopped off the grid, is shown where a move put it (auto-key on)', (_name, scene) => {
    const state = { ...scene(true), timelineTime: 1.0172 };
    const before = shownTarget(state);
    const [x, y, z] = before.transform.position;
    const after = gizmoEdit(before, { position: [x + 1, y, z - 0.5] })(state);
    closeTo(shownTarget(after).transform.position, [x + 1, y, z - 0.5]);
    expect(after.timelineTime).toBeCloseTo(31 / 30, 9);
  });
});
