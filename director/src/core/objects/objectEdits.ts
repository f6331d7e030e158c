import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import type { Vec3 } from '../math/vec3';
import type { DirectorObject, Transform, TrackTarget } from '../project/types';
import { writeTrackValue } from '../timeline/tracks';
import { withEditedProject } from '../timeline/keyedEdit';
import { reaimCameras } from './aim';

export type TransformPatch = Partial<Transform>;
const TRANSFORM_PARTS = ['position', 'rotation', 'scale'] as const;

const finiteVec = (value: Vec3 | undefined): value is Vec3 => Array.isArray(value) && value.length === 3 && value.every(Number.isFinite);

/** The parts of a patch that hold three finite numbers; anything else is not applied. */
export function validPatch(patch: TransformPatch): TransformPatch {
  const valid: TransformPatch = {};
  for (const part of TRANSFORM_PARTS) if (finiteVec(patch[part])) valid[part] = [...patch[part]!] as Vec3;
  return valid;
}

/**
 * Replaces objects by id with `edit`'s result, re-aims cameras at the changed ones and
 * writes the given transform parts to the tracks of `trackTarget`'s type at the current time.
 */
export function editObjects(
  state: DirectorState,
  edits: ReadonlyMap<string, DirectorObject>,
  keyed: { targetType: TrackTarget['targetType']; targetId: string; patch: TransformPatch } | null,
): DirectorState {
  if (edits.size === 0) return state;
  const { project } = state;
  const objects = project.objects.map((object) => edits.get(object.id) ?? object);
  const cameras = reaimCameras(project.cameras, objects, new Set(edits.keys()));
  let timeline = project.timeline;
  if (keyed) {
    for (const part of TRANSFORM_PARTS) {
      const value = keyed.patch[part];
      if (!value) continue;
      const target: TrackTarget = { targetType: keyed.targetType, targetId: keyed.targetId, property: part };
      timeline = writeTrackValue(timeline, target, value, state.timelineTime, state.timelineAutoKey);
    }
  }
  return withEditedProject(state, { ...project, objects, cameras, timeline });
}

const findObject = (state: DirectorState, id: string) => state.project.objects.find((object) => object.id === id);

export const updateObjectTransform =
  (id: string, patch: TransformPatch): Change =>
  (state) => {
    const object = findObject(state, id);
    const valid = validPatch(patch);
    if (!object || Object.keys(valid).length === 0) return state;
    const edited = { ...object, transform: { ...object.transform, ...valid } };
    return editObjects(state, new Map([[id, edited]]), { targetType: 'object', targetId: id, patch: valid });
  };

export const updateUniformScale = (id: string, s: number): Change => updateObjectTransform(id, { scale: [s, s, s] });

/** A change of one object's own fields that neither moves it nor touches the timeline. */
const editOne =
  (id: string, edit: (object: DirectorObject) => DirectorObject): Change =>
  (state) => {
    const object = findObject(state, id);
    return object ? { ...state, project: { ...state.project, objects: state.project.objects.map((o) => (o === object ? edit(o) : o)) } } : state;
  };

export const updateObjectName = (id: string, name: string): Change => editOne(id, (object) => ({ ...object, name }));
export const updateObjectColor = (id: string, color: string): Change => editOne(id, (object) => ({ ...object, color }));
export const toggleObjectVisible = (id: string): Change => editOne(id, (object) => ({ ...object, visible: !object.visible }));
export const toggleObjectLocked = (id: string): Change => editOne(id, (object) => ({ ...object, locked: !object.locked }));

/** Scene settings laid over the current ones. */
export const updateScene =
  (settings: Partial<DirectorState['project']['scene']>): Change =>
  (state) => ({ ...state, project: { ...state.project, scene: { ...state.project.scene, ...settings } } });
