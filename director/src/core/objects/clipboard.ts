import type { Change } from '../editor/editor';
import type { ClipboardEntry } from '../editor/state';
import { round6, type Vec3 } from '../math/vec3';
import { nextFreeNumber, twoDigit } from '../project/ids';
import type { DirectorCamera, DirectorObject, DirectorProject } from '../project/types';
import { lookAtPoint, reaimCameras } from './aim';
import { selectAdded, selectedIds } from '../selection/selection';

const PASTE_STEP = 0.6;

/** The clipboard becomes copies of the selection, in selection order; pastes step out afresh. */
export const copySelectedObjects: Change = (state) => {
  const { objects, cameras } = state.project;
  const clipboard: ClipboardEntry[] = [];
  for (const id of selectedIds(state)) {
    const object = objects.find((candidate) => candidate.id === id);
    if (!object) continue;
    const camera = object.kind === 'camera' ? cameras.find((candidate) => candidate.id === object.linkedCameraId) : undefined;
    clipboard.push(camera ? { object: structuredClone(object), camera: structuredClone(camera) } : { object: structuredClone(object) });
  }
  return { ...state, clipboard, pasteCounter: 0 };
};

const shifted = ([x, y, z]: Vec3, offset: number): Vec3 => [round6(x + offset), y, round6(z + offset)];

const ids = (list: ReadonlyArray<{ id: string }>) => list.map((item) => item.id);

/** A pasted object's id and name by the numbering rules, given what the project already holds. */
function pastedIdentity(project: DirectorProject, source: DirectorObject): Pick<DirectorObject, 'id' | 'name'> {
  const { objects } = project;
  if (source.kind === 'character') {
    const count = objects.filter((object) => object.kind === 'character').length + 1;
    return { id: `char_paste_${nextFreeNumber('char_paste_', count, ids(objects))}`, name: `角色${twoDigit(count)}` };
  }
  if (source.geometryType !== undefined && !source.assetRefId) {
    const prefix = `geo_${source.geometryType}_copy_`;
    return { id: `${prefix}${nextFreeNumber(prefix, objects.length + 1, ids(objects))}`, name: source.name };
  }
  return { id: `obj_${nextFreeNumber('obj_', objects.length + 1, ids(objects))}`, name: source.name };
}

/** A copied camera position with its own marker, both new. */
function pastedCamera(project: DirectorProject, entry: ClipboardEntry & { camera: DirectorCamera }, offset: number) {
  const number = nextFreeNumber('cam_', project.cameras.length + 1, ids(project.cameras));
  const markers = project.objects.filter((object) => object.kind === 'camera').length;
  const transform = { ...structuredClone(entry.camera.transform), position: shifted(entry.camera.transform.position, offset) };
  const camera: DirectorCamera = {
    ...structuredClone(entry.camera),
    id: `cam_${number}`,
    name: `机位${twoDigit(number)}`,
    transform,
    target: entry.camera.targetMode === 'manual' ? shifted(entry.camera.target, offset) : [...entry.camera.target],
  };
  const marker: DirectorObject = {
    ...structuredClone(entry.object),
    id: `cam_object_${nextFreeNumber('cam_object_', markers + 1, ids(project.objects))}`,
    name: camera.name,
    transform: structuredClone(transform),
    linkedCameraId: camera.id,
  };
  return { camera, marker };
}

/**
 * Adds the clipboard's objects again, each paste a step further along x and z, with new ids,
 * fresh crowds and new camera positions; cameras aiming at a copied object follow the copy.
 */
export const pasteClipboardObjects: Change = (state) => {
  if (state.clipboard.length === 0) return state;
  const pasteCounter = state.pasteCounter + 1;
  const offset = PASTE_STEP * pasteCounter;
  let project = state.project;
  const copyOf = new Map<string, DirectorObject>();
  const freshCrowd = new Map<string, string>();
  const pasted: DirectorObject[] = [];

  for (const entry of state.clipboard) {
    if (entry.object.kind === 'camera' && entry.camera) {
      const { camera, marker } = pastedCamera(project, entry as ClipboardEntry & { camera: DirectorCamera }, offset);
      project = { ...project, cameras: [...project.cameras, camera], objects: [...project.objects, marker] };
      copyOf.set(entry.object.id, marker);
      pasted.push(marker);
      continue;
    }
    const source = entry.object;
    const copy: DirectorObject = {
      ...structuredClone(source),
      ...pastedIdentity(project, source),
      transform: { ...structuredClone(source.transform), position: shifted(source.transform.position, offset) },
    };
    if (source.crowdId) {
      if (!freshCrowd.has(source.crowdId)) {
        const taken = [...project.objects.map((object) => object.crowdId ?? ''), ...freshCrowd.values()];
        freshCrowd.set(source.crowdId, `crowd_${nextFreeNumber('crowd_', 1, taken)}`);
      }
      copy.crowdId = freshCrowd.get(source.crowdId);
    }
    project = { ...project, objects: [...project.objects, copy] };
    copyOf.set(source.id, copy);
    pasted.push(copy);
  }

  const cameras = reaimCameras(
    project.cameras.map((camera) => {
      const copy = camera.targetMode === 'object' && camera.targetObjectId ? copyOf.get(camera.targetObjectId) : undefined;
      return copy ? { ...camera, targetObjectId: copy.id, target: lookAtPoint(copy) } : camera;
    }),
    project.objects,
    new Set(),
  );
  const last = pasted[pasted.length - 1];
  const crowds = new Set(pasted.map((object) => object.crowdId));
  const onlyCrowd = crowds.size === 1 ? [...crowds][0] : undefined;
  const activeCameraId = last.kind === 'camera' && last.linkedCameraId ? last.linkedCameraId : project.activeCameraId;
  return selectAdded(
    { ...state, pasteCounter, project: { ...project, cameras, activeCameraId } },
    pasted.map((object) => object.id),
    onlyCrowd ?? null,
  );
};
