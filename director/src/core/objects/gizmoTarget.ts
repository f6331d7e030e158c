import type { DirectorState } from '../editor/state';
import type { Transform } from '../project/types';
import { crowdMembers } from '../selection/selection';
import { markerOrientation } from '../cameras/cameraEdits';
import { crowdPivot } from './crowdMath';

/**
 * What the transform gizmo moves: one object, a whole crowd through its pivot, or a camera
 * position through its marker (`aimed` when it looks at an object and so only rolls).
 */
export type GizmoTarget = { kind: 'object' | 'crowd'; id: string; transform: Transform } | { kind: 'camera'; id: string; transform: Transform; aimed: boolean };

/**
 * The selected crowd when none of its members is locked, else the selected object when it is
 * unlocked and stands alone.
 */
export function gizmoTarget(state: DirectorState): GizmoTarget | null {
  const { objects } = state.project;
  if (state.selectedCrowdId) {
    const members = crowdMembers(objects, state.selectedCrowdId);
    if (members.length === 0 || members.some((member) => member.locked)) return null;
    return { kind: 'crowd', id: state.selectedCrowdId, transform: crowdPivot(members) };
  }
  const object = objects.find((candidate) => candidate.id === state.selectedObjectId);
  if (!object || object.locked || object.crowdId) return null;
  if (object.kind === 'camera') {
    const camera = state.project.cameras.find((candidate) => candidate.id === object.linkedCameraId);
    if (!camera) return null;
    const transform = { position: camera.transform.position, rotation: markerOrientation(camera), scale: object.transform.scale };
    return { kind: 'camera', id: camera.id, transform, aimed: camera.targetMode === 'object' };
  }
  return { kind: 'object', id: object.id, transform: object.transform };
}
