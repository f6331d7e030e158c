import { Raycaster, Vector2, type Object3D } from 'three';
import { UNTRACKED, type DirectorEditor } from '../../core/editor/editor';
import { openSceneInspector, selectCrowd, selectObject } from '../../core/selection/selection';
import type { SceneView } from '../SceneView';
import { nearestHit } from './nearestHit';

const CLICK_SLOP_PX = 5;

/** The staged object under a point of the view, by its holder's name. */
function pickedObjectId(view: SceneView, ids: ReadonlySet<string>, x: number, y: number): string | null {
  const canvas = view.renderer.domElement;
  const box = canvas.getBoundingClientRect();
  const pointer = new Vector2(((x - box.left) / box.width) * 2 - 1, -((y - box.top) / box.height) * 2 + 1);
  const raycaster = new Raycaster();
  raycaster.setFromCamera(pointer, view.camera);
  const candidates = view.stage.children.filter((child) => ids.has(child.name) && child.visible);
  let node: Object3D | null = nearestHit(raycaster, candidates)?.object ?? null;
  while (node && !ids.has(node.name)) node = node.parent;
  return node?.name ?? null;
}

/**
 * Clicking an object selects it, clicking a crowd member its crowd, clicking empty space shows
 * the scene inspector. A press that turns into an orbit or a gizmo drag is no click.
 */
export function attachObjectPicking(view: SceneView, editor: DirectorEditor, gizmoEngaged: () => boolean): () => void {
  const canvas = view.renderer.domElement;
  let press: { x: number; y: number } | null = null;
  const onDown = (event: PointerEvent) => {
    press = event.button === 0 && !gizmoEngaged() ? { x: event.clientX, y: event.clientY } : null;
  };
  const onUp = (event: PointerEvent) => {
    const start = press;
    press = null;
    if (!start || Math.hypot(event.clientX - start.x, event.clientY - start.y) > CLICK_SLOP_PX) return;
    const { project, viewMode } = editor.getState();
    if (viewMode !== 'director') return;
    const ids = new Set(project.objects.map((object) => object.id));
    const id = pickedObjectId(view, ids, event.clientX, event.clientY);
    const crowdId = id ? project.objects.find((object) => object.id === id)?.crowdId : undefined;
    editor.apply(id ? (crowdId ? selectCrowd(crowdId) : selectObject(id)) : openSceneInspector, UNTRACKED);
  };
  canvas.addEventListener('pointerdown', onDown);
  canvas.addEventListener('pointerup', onUp);
  return () => {
    canvas.removeEventListener('pointerdown', onDown);
    canvas.removeEventListener('pointerup', onUp);
  };
}
