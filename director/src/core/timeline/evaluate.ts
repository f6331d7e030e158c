import type { ViewSnapshot } from '../cameras/cameraGeometry';
import { viewOfCamera } from '../cameras/cameraGeometry';
import { evaluateCamera, type CameraTrackValues } from '../cameras/evaluateCamera';
import type { KeyframePreview } from '../editor/state';
import { slerpEuler } from '../math/quaternion';
import type { Vec3 } from '../math/vec3';
import { crowdPivot, transformCrowd } from '../objects/crowdMath';
import type { DirectorCamera, DirectorObject, DirectorProject, Keyframe, TimelineTrack, Transform, TrackTarget } from '../project/types';
import { interpolatePose } from '../rig/poseEvaluation';
import { moveKeyframe, sortedKeyframes, trackKey } from './keyframes';
import { snapTime } from './time';
import { sampleKeyframes } from './tracks';

/** The project as it stands at one time. */
export interface EvaluatedScene {
  /** Objects, crowds and camera positions at that time, with the animation baked in (no tracks). */
  project: DirectorProject;
  objectById: ReadonlyMap<string, DirectorObject>;
  cameraById: ReadonlyMap<string, DirectorCamera>;
  /** What each camera position sees, by camera position id. */
  views: ReadonlyMap<string, ViewSnapshot>;
}

type Interpolate = (from: unknown, to: unknown, progress: number) => unknown;

const isVec = (value: unknown): value is Vec3 => Array.isArray(value) && value.length === 3 && value.every(Number.isFinite);
const isControls = (value: unknown): value is Record<string, number> => !!value && typeof value === 'object' && !Array.isArray(value);

const lerpVec: Interpolate = (a, b, p) => {
  if (!isVec(a) || !isVec(b)) return isVec(a) ? a : b;
  return [a[0] + (b[0] - a[0]) * p, a[1] + (b[1] - a[1]) * p, a[2] + (b[2] - a[2]) * p];
};
const slerpVec: Interpolate = (a, b, p) => (isVec(a) && isVec(b) ? slerpEuler(a, b, p) : lerpVec(a, b, p));
const lerpNumber: Interpolate = (a, b, p) => (typeof a === 'number' && typeof b === 'number' ? a + (b - a) * p : a);

// The track list of a project changes far less often than the time: its lookup (sorted, first
// of duplicates wins) is built once per list and kept for as long as the list lives.
const indexes = new WeakMap<readonly TimelineTrack[], Map<string, readonly Keyframe[]>>();

function trackIndex(tracks: readonly TimelineTrack[]): Map<string, readonly Keyframe[]> {
  let index = indexes.get(tracks);
  if (!index) {
    index = new Map();
    for (const track of tracks) {
      const key = trackKey(track);
      if (!index.has(key) && Array.isArray(track.keyframes)) index.set(key, sortedKeyframes(track.keyframes));
    }
    indexes.set(tracks, index);
  }
  return index;
}

/** Reads one target's value at a time, with the dragged keyframes of a preview in their new place. */
function trackReader(project: DirectorProject, time: number, preview: KeyframePreview | null) {
  const index = trackIndex(project.timeline.tracks);
  const previewed = preview ? new Set(preview.targets.map(trackKey)) : null;
  const previewTo = preview ? snapTime(preview.to, project.timeline.durationSeconds) : 0;
  return (target: TrackTarget, interpolate: Interpolate, valid: (value: unknown) => boolean): unknown => {
    const key = trackKey(target);
    let keyframes = index.get(key);
    if (!keyframes) return undefined;
    if (preview && previewed!.has(key)) keyframes = moveKeyframe(keyframes, preview.from, previewTo);
    const value = sampleKeyframes(keyframes, time, interpolate);
    return valid(value) ? value : undefined;
  };
}

type Read = ReturnType<typeof trackReader>;

function readTransform(read: Read, targetType: 'object' | 'crowd', targetId: string): Partial<Transform> {
  const parts: Partial<Transform> = {};
  const position = read({ targetType, targetId, property: 'position' }, lerpVec, isVec) as Vec3 | undefined;
  const rotation = read({ targetType, targetId, property: 'rotation' }, slerpVec, isVec) as Vec3 | undefined;
  const scale = read({ targetType, targetId, property: 'scale' }, lerpVec, isVec) as Vec3 | undefined;
  if (position) parts.position = position;
  if (rotation) parts.rotation = rotation;
  if (scale) parts.scale = scale;
  return parts;
}

const readPose = (read: Read, targetType: 'object' | 'crowd', targetId: string) =>
  read({ targetType, targetId, property: 'pose' }, interpolatePose, isControls) as Record<string, number> | undefined;

function withControls(object: DirectorObject, controls: Record<string, number> | undefined): DirectorObject {
  if (!controls || !object.characterRig) return object;
  return { ...object, characterRig: { ...object.characterRig, controls } };
}

function evaluateObjects(project: DirectorProject, read: Read): DirectorObject[] {
  let objects = project.objects.map((object) => {
    const parts = readTransform(read, 'object', object.id);
    const moved = Object.keys(parts).length > 0 ? { ...object, transform: { ...object.transform, ...parts } } : object;
    return withControls(moved, readPose(read, 'object', object.id));
  });

  const crowdIds = new Set<string>();
  for (const track of project.timeline.tracks) if (track.targetType === 'crowd') crowdIds.add(track.targetId);
  for (const crowdId of crowdIds) {
    const members = objects.filter((object) => object.crowdId === crowdId);
    if (members.length === 0) continue;
    const parts = readTransform(read, 'crowd', crowdId);
    const pose = readPose(read, 'crowd', crowdId);
    const moved = Object.keys(parts).length > 0 ? transformCrowd(members.map((member) => member.transform), crowdPivot(members), parts) : null;
    const edited = new Map(
      members.map((member, i) => [member.id, withControls(moved ? { ...member, transform: moved[i] } : member, pose)]),
    );
    objects = objects.map((object) => edited.get(object.id) ?? object);
  }
  return objects;
}

function evaluateCameras(project: DirectorProject, read: Read, objectById: ReadonlyMap<string, DirectorObject>): DirectorCamera[] {
  return project.cameras.map((camera) => {
    const target = (property: TrackTarget['property']): TrackTarget => ({ targetType: 'camera', targetId: camera.id, property });
    const values: CameraTrackValues = {
      position: read(target('position'), lerpVec, isVec) as Vec3 | undefined,
      rotation: read(target('rotation'), camera.targetMode === 'object' ? lerpVec : slerpVec, isVec) as Vec3 | undefined,
      fov: read(target('fov'), lerpNumber, Number.isFinite as (value: unknown) => boolean) as number | undefined,
    };
    return evaluateCamera(camera, values, (id) => objectById.get(id));
  });
}

/** Markers stand where their camera positions are at that time. */
function placeMarkers(objects: DirectorObject[], cameras: readonly DirectorCamera[], stored: readonly DirectorCamera[]): DirectorObject[] {
  const moved = new Map(cameras.filter((camera, i) => camera !== stored[i]).map((camera) => [camera.id, camera]));
  if (moved.size === 0) return objects;
  return objects.map((object) => {
    const camera = object.kind === 'camera' && object.linkedCameraId ? moved.get(object.linkedCameraId) : undefined;
    if (!camera) return object;
    return { ...object, transform: { ...object.transform, position: camera.transform.position, rotation: camera.transform.rotation } };
  });
}

function evaluate(project: DirectorProject, time: number, preview: KeyframePreview | null): EvaluatedScene {
  let evaluated = project;
  if (project.timeline.tracks.length > 0) {
    const read = trackReader(project, time, preview);
    const objects = evaluateObjects(project, read);
    const cameras = evaluateCameras(project, read, new Map(objects.map((object) => [object.id, object])));
    evaluated = {
      ...project,
      objects: placeMarkers(objects, cameras, project.cameras),
      cameras,
      timeline: { durationSeconds: project.timeline.durationSeconds, tracks: [] },
    };
  }
  return {
    project: evaluated,
    objectById: new Map(evaluated.objects.map((object) => [object.id, object])),
    cameraById: new Map(evaluated.cameras.map((camera) => [camera.id, camera])),
    views: new Map(evaluated.cameras.map((camera) => [camera.id, viewOfCamera(camera)])),
  };
}

let last: { project: DirectorProject; time: number; preview: KeyframePreview | null; scene: EvaluatedScene } | null = null;

/**
 * The project as it is at `time`, with a keyframe drag's preview applied. The many readers of
 * one frame (view, panels, export) share one evaluation: the last result is reused while the
 * project, the time and the preview stay the same.
 */
export function evaluateProjectAt(project: DirectorProject, time: number, preview: KeyframePreview | null = null): EvaluatedScene {
  if (last && last.project === project && last.time === time && last.preview === preview) return last.scene;
  // A scene already evaluated has its animation baked in: it stands the same at every time.
  if (last && last.scene.project === project && project !== last.project) return last.scene;
  const scene = evaluate(project, time, preview);
  last = { project, time, preview, scene };
  return scene;
}

/** The scene at the page's current time, as every view of it shows it. */
export const evaluateState = (state: { project: DirectorProject; timelineTime: number; timelineKeyframePreview: KeyframePreview | null }) =>
  evaluateProjectAt(state.project, state.timelineTime, state.timelineKeyframePreview);
