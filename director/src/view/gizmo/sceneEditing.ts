import type { DirectorEditor } from '../../core/editor/editor';
import type { DirectorState } from '../../core/editor/state';
import type { SceneView } from '../SceneView';
import { ObjectGizmo } from './objectGizmo';
import { attachObjectPicking } from './objectPicking';

/** Editing in the 3D view: picking objects and the transform gizmo of the selection. */
export function attachSceneEditing(view: SceneView, editor: DirectorEditor) {
  const gizmo = new ObjectGizmo(view, editor);
  const detachPicking = attachObjectPicking(view, editor, () => gizmo.engaged);
  return {
    gizmo,
    sync: (state: DirectorState) => gizmo.sync(state),
    dispose() {
      detachPicking();
      gizmo.dispose();
    },
  };
}
