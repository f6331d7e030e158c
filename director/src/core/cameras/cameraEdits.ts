import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { eulerFromQuat, multiplyQuat, quatFromEuler, type Quat } from '../math/quaternion';
import { lookAtRotation, type Euler } from '../math/rotation';
import { distance, roundVec6, type Vec3 } from '../math/vec3';
import { validPatch, type TransformPatch } from '../objects/objectEdits';
import type { CameraTargetMode, DirectorCamera, TrackTarget } from '../project/types';
import { writeTrackValue } from '../timeline/tracks';
import { withEditedProject } from '../timeline/keyedEdit';
import { aimPoint, cameraOrientation, lookAtWithRoll } from './cameraGeometry';

export interface CameraPatch {
  name?: string;
  fov?: number;
  transform?: TransformPatch;
  targetMode?: CameraTargetMode;
  target?: Vec3;
  targetObjectId?: string | null;
}

/**
 * A camera position with a patch laid over it. An aimed camera keeps only its roll; a new aim
 * point turns a manual camera towards it; leaving an object target keeps the view where it was;
 * moving or turning a manual camera carries its aim point along at the same distance.
 */
export function patchedCamera(camera: DirectorCamera, patch: CameraPatch): DirectorCamera {
  const parts = validPatch(patch.transform ?? {});
  const transform = { ...camera.transform, ...parts };
  const mode = patch.targetMode ?? camera.targetMode;
  let target = patch.target ? ([...patch.target] as Vec3) : camera.target;
  const roll = transform.rotation[2];
  let rotation: Euler = transform.rotation;
  if (mode === 'object') {
    rotation = [0, 0, roll];
  } else if (patch.target && !parts.rotation) {
    rotation = roundVec6(lookAtWithRoll(transform.position, target, roll));
  } else if (camera.targetMode === 'object' && !parts.rotation) {
    rotation = roundVec6(lookAtWithRoll(transform.position, camera.target, camera.transform.rotation[2]));
  } else if (parts.position || parts.rotation) {
    target = aimPoint(transform.position, rotation, distance(camera.transform.position, camera.target));
  }
  const fields: Partial<DirectorCamera> = {};
  if (patch.name !== undefined) fields.name = patch.name;
  if (patch.fov !== undefined && Number.isFinite(patch.fov)) fields.fov = patch.fov;
  if (patch.targetMode !== undefined) fields.targetMode = patch.targetMode;
  if (patch.targetObjectId !== undefined) fields.targetObjectId = patch.targetObjectId;
  return { ...camera, ...fields, transform: { ...transform, rotation }, target };
}

/** Edits a camera position, moves its marker along and keys what the patch animates. */
export const updateCamera =
  (cameraId: string, patch: CameraPatch): Change =>
  (state) => {
    const camera = state.project.cameras.find((candidate) => candidate.id === cameraId);
    if (!camera) return state;
    const next = patchedCamera(camera, patch);
    const objects = state.project.objects.map((object) =>
      object.kind === 'camera' && object.linkedCameraId === cameraId ? { ...object, transform: structuredClone(next.transform) } : object,
    );
    let timeline = state.project.timeline;
    const key = (property: TrackTarget['property'], value: unknown) => {
      timeline = writeTrackValue(timeline, { targetType: 'camera', targetId: cameraId, property }, value, state.timelineTime, state.timelineAutoKey);
    };
    const parts = validPatch(patch.transform ?? {});
    if (parts.position) key('position', parts.position);
    if (patch.fov !== undefined && Number.isFinite(patch.fov)) key('fov', patch.fov);
    if (parts.rotation) key('rotation', parts.rotation);
    const cameras = state.project.cameras.map((candidate) => (candidate === camera ? next : candidate));
    return withEditedProject(state, { ...state.project, cameras, objects, timeline });
  };

/** Makes a camera position the active one and selects its marker. */
export const setActiveCamera =
  (cameraId: string): Change =>
  (state: DirectorState) => {
    if (!state.project.cameras.some((camera) => camera.id === cameraId)) return state;
    const marker = state.project.objects.find((object) => object.kind === 'camera' && object.linkedCameraId === cameraId);
    return {
      ...state,
      project: state.project.activeCameraId === cameraId ? state.project : { ...state.project, activeCameraId: cameraId },
      selectedObjectId: marker?.id ?? null,
      selectedObjectIds: marker ? [marker.id] : [],
      selectedCrowdId: null,
      directorInspectorMode: 'auto',
    };
  };

// The marker faces the way the camera looks: turned half a turn about its own Y.
const HALF_TURN_Y: Quat = [0, 1, 0, 0];

/** How the marker of a camera position is turned in the scene. */
export const markerOrientation = (camera: DirectorCamera): Euler =>
  eulerFromQuat(multiplyQuat(quatFromEuler(cameraOrientation(camera)), HALF_TURN_Y));

/** The rotation a camera position gets when its marker is turned to `marker` by the gizmo. */
export function rotationFromMarker(camera: DirectorCamera, marker: Euler): Euler {
  const orientation = multiplyQuat(quatFromEuler(marker), HALF_TURN_Y);
  if (camera.targetMode !== 'object') return roundVec6(eulerFromQuat(orientation));
  const [lx, ly, lz, lw] = quatFromEuler(lookAtRotation(camera.transform.position, camera.target));
  const relative = eulerFromQuat(multiplyQuat([-lx, -ly, -lz, lw], orientation));
  const [x, y] = camera.transform.rotation;
  return roundVec6([x, y, relative[2]]);
}
