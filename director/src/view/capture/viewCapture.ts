import { Vector3 } from 'three';
import { ringAngles, singleShotLabel, type CaptureRequest } from '../../core/capture/captureAngles';
import { cropRect } from '../../core/capture/cropRect';
import { cameraView } from '../../core/cameras/cameraView';
import type { ViewSnapshot } from '../../core/cameras/cameraGeometry';
import type { DirectorState } from '../../core/editor/state';
import type { Vec3 } from '../../core/math/vec3';
import type { Rect } from '../../core/viewport/pictureFrame';
import { bodyTypeProfile } from '../../core/rig/bodyTypes';
import { drawWithoutHelpers } from '../captureVisibility';
import type { SceneView } from '../SceneView';
import { pictureToPng, type LabelColours, type PictureLabel } from './shotPicture';

export interface CaptureShot {
  label: string;
  dataUrl: string;
  meta: { mode: DirectorState['viewMode']; cameraId: string | null; fov: number; position: Vec3; target: Vec3 };
}

export const CAPTURE_MESSAGES = { cameraGone: '当前机位已不存在' } as const;

/** What a capture needs from the page around the view. */
export interface CaptureSurroundings {
  /** The picture frame over the view in layout pixels, null for none. */
  frame: Rect | null;
  colours: LabelColours;
}

function putCamera(view: SceneView, snapshot: ViewSnapshot) {
  const { camera } = view;
  camera.fov = snapshot.fov;
  camera.position.set(...snapshot.position);
  if (snapshot.rotation) camera.rotation.set(...snapshot.rotation);
  else camera.lookAt(...snapshot.target);
  camera.updateProjectionMatrix();
  camera.updateMatrixWorld();
}

function labelsFor(view: SceneView, state: DirectorState): PictureLabel[] {
  if (!state.project.scene.showLabels) return [];
  const canvas = view.renderer.domElement;
  const holders = new Map(view.stage.children.map((child) => [child.name, child]));
  const point = new Vector3();
  const labels: PictureLabel[] = [];
  for (const object of state.project.objects) {
    if (object.kind !== 'character' || !object.visible) continue;
    const holder = holders.get(object.id);
    if (!holder) continue;
    holder.updateWorldMatrix(true, false);
    holder.localToWorld(point.set(0, bodyTypeProfile(object.bodyType).labelHeight, 0));
    point.project(view.camera);
    if (point.z < -1 || point.z > 1) continue;
    labels.push({ text: object.name, x: ((point.x + 1) / 2) * canvas.width, y: ((1 - point.y) / 2) * canvas.height });
  }
  return labels;
}

/**
 * Takes the shots of one request back to back with the view's own renderer,
 * moving its camera around and putting it back afterwards.
 */
export function captureShots(view: SceneView, state: DirectorState, request: CaptureRequest, around: CaptureSurroundings): CaptureShot[] {
  const { project } = state;
  if (request.preset === 'current' && request.source === 'camera-panel' && request.cameraId !== null && project.activeCameraId !== request.cameraId) {
    throw new Error(CAPTURE_MESSAGES.cameraGone);
  }
  const cameraId = request.cameraId ?? (state.viewMode === 'camera' ? project.activeCameraId : null);
  const position = project.cameras.find((camera) => camera.id === cameraId);
  const throughCamera = position && (request.cameraId !== null || state.viewMode === 'camera');

  const { camera, renderer, scene } = view;
  const saved = { position: camera.position.clone(), rotation: camera.rotation.clone(), fov: camera.fov };
  let aim: Vec3 = view.controls.target.toArray() as Vec3;
  if (throughCamera) {
    const seen = cameraView(position);
    aim = seen.target;
    putCamera(view, seen);
  }

  const canvas = renderer.domElement;
  const layout = { width: canvas.clientWidth || canvas.width, height: canvas.clientHeight || canvas.height };
  const scale = { sx: canvas.width / layout.width, sy: canvas.height / layout.height };
  const crop = around.frame ? cropRect(around.frame, layout, scale.sx, scale.sy) : null;

  const shoot = (label: string): CaptureShot => {
    const picture = drawWithoutHelpers(scene, () => {
      renderer.render(scene, camera);
      return pictureToPng(canvas, crop, labelsFor(view, state), scale, around.colours);
    });
    return {
      label,
      dataUrl: picture,
      meta: { mode: state.viewMode, cameraId: cameraId ?? null, fov: camera.fov, position: camera.position.toArray() as Vec3, target: aim },
    };
  };

  try {
    if (request.preset === 'current') {
      return [shoot(singleShotLabel(request.source))];
    }
    return ringAngles(request.preset, aim, camera.position.toArray() as Vec3).map(({ label, position: eye }) => {
      camera.position.set(...eye);
      camera.lookAt(...aim);
      camera.updateMatrixWorld();
      return shoot(label);
    });
  } finally {
    camera.position.copy(saved.position);
    camera.rotation.copy(saved.rotation);
    camera.fov = saved.fov;
    camera.updateProjectionMatrix();
    view.redraw();
  }
}
