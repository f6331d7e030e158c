import type { DirectorState } from '../editor/state';
import type { Transform } from '../project/types';
import { crowdMembers } from '../selection/selection';
import { crowdPivot } from './crowdMath';

/** What the transform gizmo moves: one object, or a whole crowd through its pivot. */
export type GizmoTarget = { kind: 'object' | 'crowd'; id: string; transform: Transform };

/**
 * The selected crowd when none of its members is locked, else the selected object when it is
 * unlocked and stands alone. Camera markers carry their own gizmo with the camera positions.
 */
export function gizmoTarget(state: DirectorState): GizmoTarget | null {
  const { objects } = state.project;
  if (state.selectedCrowdId) {
    const members = crowdMembers(objects, state.selectedCrowdId);
    if (members.length === 0 || members.some((member) => member.locked)) return null;
    return { kind: 'crowd', id: state.selectedCrowdId, transform: crowdPivot(members) };
  }
  const object = objects.find((candidate) => candidate.id === state.selectedObjectId);
  if (!object || object.locked || object.crowdId || object.kind === 'camera') return null;
  return { kind: 'object', id: object.id, transform: object.transform };
}
