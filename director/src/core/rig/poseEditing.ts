import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import type { DirectorObject, TrackTarget } from '../project/types';
import { writeTrackValue } from '../timeline/tracks';
import { withEditedProject } from '../timeline/keyedEdit';
import type { PoseControls } from './controls';
import { evaluatedControls } from './poseEvaluation';
import { findPosePreset } from './presets';

const isPosable = (object: DirectorObject) => object.kind === 'character' && object.characterRig !== undefined;

/** The new control map for a preset: a copy of its controls, or of the current pose for an unknown id. */
function presetControls(presetId: string, current: PoseControls): Record<string, number> {
  return { ...(findPosePreset(presetId)?.controls ?? current) };
}

/**
 * Gives the characters in `ids` a new stored pose and writes `keyed` to the timeline on `track`.
 * `rig` builds each character's new stored pose from its old one.
 */
function posed(
  state: DirectorState,
  ids: ReadonlySet<string>,
  rig: (object: DirectorObject) => { posePresetId: string; controls: Record<string, number> },
  track: TrackTarget,
  keyed: PoseControls,
): DirectorState {
  const { project } = state;
  const objects = project.objects.map((object) =>
    ids.has(object.id) && isPosable(object) ? { ...object, characterRig: { ...object.characterRig!, ...rig(object) } } : object,
  );
  const timeline = writeTrackValue(project.timeline, track, keyed, state.timelineTime, state.timelineAutoKey);
  return withEditedProject(state, { ...project, objects, timeline });
}

const objectPose = (id: string): TrackTarget => ({ targetType: 'object', targetId: id, property: 'pose' });
const crowdPose = (id: string): TrackTarget => ({ targetType: 'crowd', targetId: id, property: 'pose' });

function character(state: DirectorState, id: string): DirectorObject | undefined {
  return state.project.objects.find((object) => object.id === id && isPosable(object));
}

function crowdMembers(state: DirectorState, crowdId: string): DirectorObject[] {
  return state.project.objects.filter((object) => object.crowdId === crowdId && isPosable(object));
}

/** Replaces a character's pose with a preset's and records the preset's id. */
export function applyPosePreset(characterId: string, presetId: string): Change {
  return (state) => {
    const target = character(state, characterId);
    if (!target) return state;
    const controls = presetControls(presetId, evaluatedControls(state.project, target, state.timelineTime));
    return posed(state, new Set([characterId]), () => ({ posePresetId: presetId, controls: { ...controls } }), objectPose(characterId), controls);
  };
}

/** Sets one control of a character; the recorded preset stays. */
export function updatePoseControl(characterId: string, key: string, value: number): Change {
  return (state) => {
    const target = character(state, characterId);
    if (!target || !Number.isFinite(value)) return state;
    const keyed = { ...evaluatedControls(state.project, target, state.timelineTime), [key]: value };
    return posed(
      state,
      new Set([characterId]),
      (object) => ({ posePresetId: object.characterRig!.posePresetId, controls: { ...object.characterRig!.controls, [key]: value } }),
      objectPose(characterId),
      keyed,
    );
  };
}

/** Gives every member of a crowd the same complete pose, built from its first member's. */
function crowdChange(crowdId: string, build: (first: PoseControls) => Record<string, number>, presetId?: string): Change {
  return (state) => {
    const members = crowdMembers(state, crowdId);
    if (members.length === 0) return state;
    const controls = build(evaluatedControls(state.project, members[0], state.timelineTime));
    return posed(
      state,
      new Set(members.map((member) => member.id)),
      (object) => ({ posePresetId: presetId ?? object.characterRig!.posePresetId, controls: { ...controls } }),
      crowdPose(crowdId),
      controls,
    );
  };
}

export function applyCrowdPosePreset(crowdId: string, presetId: string): Change {
  return crowdChange(crowdId, (first) => presetControls(presetId, first), presetId);
}

export function updateCrowdPoseControl(crowdId: string, key: string, value: number): Change {
  if (!Number.isFinite(value)) return (state) => state;
  return crowdChange(crowdId, (first) => ({ ...first, [key]: value }));
}
