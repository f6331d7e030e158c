import { Group } from 'three';
import { TransformControls } from 'three/addons/controls/TransformControls.js';
import { TRACKED, type DirectorEditor } from '../../core/editor/editor';
import type { DirectorState } from '../../core/editor/state';
import { roundVec6, type Vec3 } from '../../core/math/vec3';
import { gizmoEdit } from '../../core/objects/gizmoEdit';
import { gizmoTarget, type GizmoTarget } from '../../core/objects/gizmoTarget';
import type { TransformPatch } from '../../core/objects/objectEdits';
import { hideFromCaptures } from '../captureVisibility';
import type { SceneView } from '../SceneView';
import { readCanvasBoxOncePerDrag } from './dragPointer';

/**
 * The transform gizmo of the selection. It moves an invisible stand-in on the stage and writes
 * what the stand-in did through the editor, so the drawn objects follow the project as always;
 * a whole drag is one undo step. Pointer moves come far more often than frames, and an edit of a
 * large crowd re-renders the panels: a drag hands the editor its latest state once per drawn
 * frame, just before the draw, and once more on release.
 */
export class ObjectGizmo {
  readonly controls: TransformControls;
  private readonly proxy = new Group();
  private target: GizmoTarget | null = null;
  private movedSinceEdit = false;
  private readonly stopEditingBeforeDraws: () => void;

  constructor(
    private readonly view: SceneView,
    private readonly editor: DirectorEditor,
  ) {
    this.proxy.name = 'gizmo-target';
    view.stage.add(this.proxy);
    this.controls = new TransformControls(view.camera, view.renderer.domElement);
    readCanvasBoxOncePerDrag(this.controls, view.renderer.domElement);
    this.controls.getHelper().name = 'gizmo';
    hideFromCaptures(this.controls.getHelper());
    view.scene.add(this.controls.getHelper());
    this.controls.addEventListener('change', view.requestRender);
    this.controls.addEventListener('mouseDown', this.onPress);
    this.controls.addEventListener('objectChange', this.onChange);
    this.controls.addEventListener('mouseUp', this.onRelease);
    this.stopEditingBeforeDraws = view.beforeEachDraw(this.editFromStandIn);
  }

  /** Whether the pointer is over the gizmo or dragging it: clicks there are not picks. */
  get engaged(): boolean {
    return this.controls.dragging || this.controls.axis !== null;
  }

  sync(state: DirectorState) {
    if (this.controls.dragging) return;
    const target = state.viewMode === 'director' ? gizmoTarget(state) : null;
    this.target = target;
    if (!target) {
      if (this.controls.object) this.controls.detach();
      return;
    }
    const { position, rotation, scale } = target.transform;
    this.proxy.position.set(...position);
    this.proxy.rotation.set(rotation[0], rotation[1], rotation[2], 'XYZ');
    this.proxy.scale.set(...scale);
    if (this.controls.object !== this.proxy) this.controls.attach(this.proxy);
    if (this.controls.mode !== state.transformMode) this.controls.setMode(state.transformMode);
    // A camera aimed at an object can only roll about its line of sight.
    const rollOnly = target.kind === 'camera' && target.aimed && state.transformMode === 'rotate';
    this.controls.setSpace(target.kind === 'camera' && state.transformMode === 'rotate' ? 'local' : 'world');
    this.controls.showX = !rollOnly;
    this.controls.showY = !rollOnly;
    this.controls.setTranslationSnap(state.project.scene.snapToGrid ? 1 : null);
    this.view.requestRender();
  }

  private readonly onPress = () => {
    this.view.holdOrbit(true);
    this.editor.beginUndoBatch();
  };

  // The move's 'change' event has already asked for the frame that hands the edit on.
  private readonly onChange = () => {
    this.movedSinceEdit = true;
  };

  private readonly editFromStandIn = () => {
    const target = this.target;
    if (!this.movedSinceEdit || !target) return;
    this.movedSinceEdit = false;
    this.editor.apply(gizmoEdit(target, this.patchFor(this.controls.mode)), TRACKED);
  };

  private readonly onRelease = () => {
    this.editFromStandIn();
    this.editor.endUndoBatch();
    this.view.holdOrbit(false);
    this.sync(this.view.shownState(this.editor.getState()));
  };

  private patchFor(mode: string): TransformPatch {
    const { position, rotation, scale } = this.proxy;
    if (mode === 'rotate') return { rotation: roundVec6([rotation.x, rotation.y, rotation.z]) };
    if (mode === 'scale') return { scale: roundVec6(scale.toArray() as Vec3) };
    return { position: roundVec6(position.toArray() as Vec3) };
  }

  dispose() {
    if (this.controls.dragging) this.onRelease();
    this.stopEditingBeforeDraws();
    this.controls.removeEventListener('change', this.view.requestRender);
    this.controls.detach();
    this.controls.dispose();
    this.view.scene.remove(this.controls.getHelper());
    this.view.stage.remove(this.proxy);
  }
}
