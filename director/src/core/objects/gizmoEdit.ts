import { rotationFromMarker, updateCamera } from '../cameras/cameraEdits';
import type { Change } from '../editor/editor';
import { evaluateState } from '../timeline/evaluate';
import { updateCrowdTransform } from './crowd';
import type { GizmoTarget } from './gizmoTarget';
import { updateObjectTransform, type TransformPatch } from './objectEdits';

/**
 * What one step of a gizmo drag writes. The gizmo starts where the thing is drawn at the current
 * time, so everything the step is measured against is read as evaluated at that time, not as
 * stored: otherwise a drag of an animated thing would jump on its first step.
 */
export const gizmoEdit =
  (target: GizmoTarget, patch: TransformPatch): Change =>
  (state) => {
    if (target.kind === 'crowd') return updateCrowdTransform(target.id, patch)(state);
    if (target.kind === 'object') return updateObjectTransform(target.id, patch)(state);
    const shown = evaluateState(state).cameraById.get(target.id);
    if (!shown) return state;
    // Turning a marker turns the camera position; scaling it only changes how big it is drawn.
    if (patch.rotation) return updateCamera(target.id, { transform: { rotation: rotationFromMarker(shown, patch.rotation) } })(state);
    if (patch.position) return updateCamera(target.id, { transform: { position: patch.position } })(state);
    if (!patch.scale) return state;
    const scale = patch.scale;
    const objects = state.project.objects.map((object) =>
      object.kind === 'camera' && object.linkedCameraId === target.id ? { ...object, transform: { ...object.transform, scale } } : object,
    );
    return { ...state, project: { ...state.project, objects } };
  };
