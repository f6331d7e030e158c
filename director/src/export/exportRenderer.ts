import { Color, PerspectiveCamera, WebGLRenderer } from 'three';
import type { ViewSnapshot } from '../core/cameras/cameraGeometry';
import { VIDEO_HEIGHT, VIDEO_WIDTH } from '../core/capture/videoFormats';
import { drawWithoutHelpers } from '../view/captureVisibility';
import type { SceneView } from '../view/SceneView';

/**
 * A 1280 × 720 surface of its own, so the video does not depend on the
 * window's size; it draws the view's scene with the view's colour handling.
 */
export function createExportRenderer(view: SceneView) {
  const canvas = document.createElement('canvas');
  canvas.width = VIDEO_WIDTH;
  canvas.height = VIDEO_HEIGHT;
  const renderer = new WebGLRenderer({ canvas, antialias: true, preserveDrawingBuffer: false });
  renderer.setPixelRatio(1);
  renderer.setSize(VIDEO_WIDTH, VIDEO_HEIGHT, false);
  renderer.outputColorSpace = view.renderer.outputColorSpace;
  renderer.toneMapping = view.renderer.toneMapping;
  renderer.toneMappingExposure = view.renderer.toneMappingExposure;
  const camera = new PerspectiveCamera(50, VIDEO_WIDTH / VIDEO_HEIGHT, 0.05, 2000);
  const clear = new Color();

  return {
    canvas,
    draw(seen: ViewSnapshot) {
      camera.fov = seen.fov;
      camera.aspect = VIDEO_WIDTH / VIDEO_HEIGHT;
      camera.position.set(...seen.position);
      if (seen.rotation) camera.rotation.set(...seen.rotation);
      else camera.lookAt(...seen.target);
      camera.updateProjectionMatrix();
      renderer.setClearColor(view.renderer.getClearColor(clear));
      drawWithoutHelpers(view.scene, () => renderer.render(view.scene, camera));
    },
    dispose() {
      renderer.dispose();
      renderer.forceContextLoss();
    },
  };
}
