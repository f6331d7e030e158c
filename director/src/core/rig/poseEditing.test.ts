import { describe, expect, it } from 'vitest';
import type { DirectorState } from '../editor/state';
import { freshRuntime } from '../editor/state';
import type { DirectorObject, TimelineTrack } from '../project/types';
import { defaultWorkspace } from '../workspace/workspace';
import { controlsAtTime, evaluatedControls, interpolatePose } from './poseEvaluation';
import { applyCrowdPosePreset, applyPosePreset, updateCrowdPoseControl, updatePoseControl } from './poseEditing';

const ID = 'char_default_a';

function stateWith(options: { autoKey?: boolean; time?: number; tracks?: TimelineTrack[]; extra?: DirectorObject[] } = {}): DirectorState {
  const workspace = defaultWorkspace();
  const project = {
    ...workspace.project,
    objects: [...workspace.project.objects, ...(options.extra ?? [])],
    timeline: { durationSeconds: 10, tracks: options.tracks ?? [] },
  };
  return { ...workspace, ...freshRuntime(), project, timelineAutoKey: options.autoKey ?? false, timelineTime: options.time ?? 0 };
}

const rigOf = (state: DirectorState, id = ID) => state.project.objects.find((object) => object.id === id)!.characterRig!;
const poseTrack = (targetType: 'object' | 'crowd', targetId: string, keyframes: TimelineTrack['keyframes']): TimelineTrack => ({
  targetType,
  targetId,
  property: 'pose',
  keyframes,
});

function member(id: string, controls: Record<string, number>): DirectorObject {
  return {
    id,
    name: id,
    kind: 'character',
    visible: true,
    locked: false,
    transform: { position: [0, 0, 0], rotation: [0, 0, 0], scale: [1, 1, 1] },
    bodyType: 'mannequin',
    color: '#4F8EF7',
    characterRig: { rigType: 'ue4-mannequin', posePresetId: 'stand', controls },
    crowdId: 'crowd_1',
    crowdLabel: '群众（1x3）',
  };
}

describe('applying a preset to a character', () => {
  it('stores a copy of the preset and its id; without auto-key no track is made', () => {
    const next = applyPosePreset(ID, 'kneel-two')(stateWith());
    expect(rigOf(next)).toMatchObject({ rigType: 'ue4-mannequin', posePresetId: 'kneel-two' });
    expect(rigOf(next).controls).toMatchObject({ 'leftKnee.bend': 126, 'body.offsetY': -0.4 });
    expect(next.project.timeline.tracks).toEqual([]);
  });

  it('keys the new pose at the snapped time with auto-key on', () => {
    const next = applyPosePreset(ID, 'wave')(stateWith({ autoKey: true, time: 1.02 }));
    const [track] = next.project.timeline.tracks;
    expect(track).toMatchObject({ targetType: 'object', targetId: ID, property: 'pose' });
    expect(track.keyframes).toHaveLength(1);
    expect(track.keyframes[0].time).toBeCloseTo(31 / 30, 12);
    expect(track.keyframes[0].value).toEqual(rigOf(next).controls);
  });

  it('clears every control, the vertical offset too, when standing up', () => {
    const crouched = applyPosePreset(ID, 'crouch')(stateWith());
    const stood = updatePoseControl(ID, 'head.yaw', 12)(crouched);
    expect(rigOf(applyPosePreset(ID, 'stand')(stood))).toMatchObject({ posePresetId: 'stand', controls: {} });
  });

  it('keeps the pose shown at the current time for an unknown preset id', () => {
    const state = stateWith({ time: 2, tracks: [poseTrack('object', ID, [{ time: 0, value: { 'head.pitch': 10 } }, { time: 4, value: { 'head.pitch': 30 } }])] });
    const next = applyPosePreset(ID, 'gone')(state);
    expect(rigOf(next)).toMatchObject({ posePresetId: 'gone', controls: { 'head.pitch': 20 } });
  });

  it('does nothing for a character that no longer exists', () => {
    const state = stateWith();
    expect(applyPosePreset('char_gone', 'wave')(state)).toBe(state);
  });
});

describe('changing one control', () => {
  it('keeps the other stored controls and the recorded preset', () => {
    const next = updatePoseControl(ID, 'rightElbow.bend', 45)(applyPosePreset(ID, 'wave')(stateWith()));
    expect(rigOf(next).posePresetId).toBe('wave');
    expect(rigOf(next).controls).toMatchObject({ 'rightShoulder.pitch': 60, 'rightElbow.bend': 45 });
  });

  it('updates the keyframe at the current time with the evaluated pose plus the change', () => {
    const state = stateWith({ time: 4, tracks: [poseTrack('object', ID, [{ time: 0, value: { 'head.pitch': 10 } }, { time: 4, value: { 'head.pitch': 30 } }])] });
    const next = updatePoseControl(ID, 'head.yaw', -15)(state);
    expect(next.project.timeline.tracks[0].keyframes[1].value).toEqual({ 'head.pitch': 30, 'head.yaw': -15 });
    expect(rigOf(next).controls).toEqual({ 'head.yaw': -15 });
  });

  it('leaves an animation in charge when auto-key is off and no keyframe sits at the time', () => {
    const animated = stateWith({ time: 1, tracks: [poseTrack('object', ID, [{ time: 0, value: { 'head.pitch': 10 } }, { time: 4, value: { 'head.pitch': 50 } }])] });
    const next = applyPosePreset(ID, 'bow')(animated);
    const object = next.project.objects.find((candidate) => candidate.id === ID)!;
    expect(rigOf(next).posePresetId).toBe('bow');
    expect(evaluatedControls(next.project, object, 1)).toEqual({ 'head.pitch': 20 });
  });

  it('ignores a value that is not a number', () => {
    const state = stateWith();
    expect(updatePoseControl(ID, 'head.yaw', Number.NaN)(state)).toBe(state);
  });
});

describe('posing a crowd', () => {
  const crowd = [member('m1', { 'head.yaw': 10 }), member('m2', { 'leftKnee.bend': 40 }), member('m3', {})];

  it('gives every member the first member’s pose with the one control changed', () => {
    const next = updateCrowdPoseControl('crowd_1', 'leftElbow.bend', 30)(stateWith({ extra: crowd }));
    for (const id of ['m1', 'm2', 'm3']) {
      expect(rigOf(next, id)).toEqual({ rigType: 'ue4-mannequin', posePresetId: 'stand', controls: { 'head.yaw': 10, 'leftElbow.bend': 30 } });
    }
    expect(rigOf(next)).toEqual(rigOf(stateWith()));
  });

  it('applies a preset to every member and keys it on the crowd’s own track', () => {
    const next = applyCrowdPosePreset('crowd_1', 'sit')(stateWith({ extra: crowd, autoKey: true }));
    expect(new Set(['m1', 'm2', 'm3'].map((id) => JSON.stringify(rigOf(next, id))))).toHaveProperty('size', 1);
    expect(rigOf(next, 'm3')).toMatchObject({ posePresetId: 'sit', controls: { 'leftHip.pitch': 80 } });
    expect(next.project.timeline.tracks).toEqual([
      poseTrack('crowd', 'crowd_1', [{ time: 0, value: rigOf(next, 'm1').controls }]),
    ]);
  });

  it('starts from the first member as animated by the crowd’s track', () => {
    const tracks = [poseTrack('crowd', 'crowd_1', [{ time: 0, value: { 'torso.yaw': 20 } }])];
    const next = updateCrowdPoseControl('crowd_1', 'head.roll', 5)(stateWith({ extra: crowd, tracks }));
    expect(rigOf(next, 'm2').controls).toEqual({ 'torso.yaw': 20, 'head.roll': 5 });
  });

  it('does nothing for a crowd without members', () => {
    const state = stateWith({ extra: crowd });
    expect(applyCrowdPosePreset('crowd_9', 'sit')(state)).toBe(state);
  });
});

describe('evaluating poses', () => {
  it('blends controls only one keyframe has toward or from 0', () => {
    expect(interpolatePose({ a: 10 }, { b: 20 }, 0.25)).toEqual({ a: 7.5, b: 5 });
  });

  it.each([
    [{ a: 'x', b: 4 }, null, { b: 2 }],
    [{ a: 'x' }, { a: 8 }, { a: 4 }],
    [{ a: 6 }, { a: Number.NaN, b: [1] }, { a: 3 }],
  ])('reads only numeric controls from keyframes %j and %j', (from, to, blended) => {
    expect(interpolatePose(from, to, 0.5)).toEqual(blended);
  });

  it('lets a crowd’s pose track override a member’s own', () => {
    const tracks = [
      poseTrack('object', 'm1', [{ time: 0, value: { a: 1 } }]),
      poseTrack('crowd', 'crowd_1', [{ time: 0, value: { b: 2 } }]),
    ];
    const state = stateWith({ extra: [member('m1', { c: 3 })], tracks });
    expect(evaluatedControls(state.project, state.project.objects.at(-1)!, 0)).toEqual({ b: 2 });
  });

  it('evaluates many characters at once, the first of doubled tracks counting and a crowd sharing one map', () => {
    const tracks = [
      poseTrack('object', 'solo', [{ time: 0, value: { a: 0 } }, { time: 2, value: { a: 10 } }]),
      poseTrack('object', 'solo', [{ time: 0, value: { a: 99 } }]),
      poseTrack('crowd', 'crowd_1', [{ time: 0, value: { b: 2 } }, { time: 2, value: { b: 4 } }]),
    ];
    const solo = { ...member('solo', { c: 3 }), crowdId: undefined };
    const still = { ...member('still', { d: 4 }), crowdId: undefined };
    const state = stateWith({ extra: [member('m1', {}), member('m2', { e: 1 }), solo, still], tracks });
    const controlsOf = controlsAtTime(state.project, 1);
    const [m1, m2, soloShown, stillShown] = state.project.objects.slice(-4).map(controlsOf);
    expect([m1, m2, soloShown, stillShown]).toEqual([{ b: 3 }, { b: 3 }, { a: 5 }, { d: 4 }]);
    expect(m2).toBe(m1);
  });
});
