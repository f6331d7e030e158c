// The three.js side of the viewer: a textured sphere seen from its centre.
import { Mesh, MeshBasicMaterial, PerspectiveCamera, Scene, SphereGeometry, SRGBColorSpace, Texture, WebGLRenderer } from 'three';
import { lookTarget, SPHERE_RADIUS, type LookState } from './viewMath';

export interface PanoramaScene {
  readonly canvas: HTMLCanvasElement;
  resize(width: number, height: number): void;
  render(look: LookState): void;
  /** The last drawn view as a picture; valid only right after `render`. */
  still(): string;
  dispose(): void;
}

/** `picture` comes already upside down (see pictureSource), so the texture is not flipped again. */
export function createPanoramaScene(picture: ImageBitmap): PanoramaScene {
  const renderer = new WebGLRenderer({ antialias: true });
  renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
  const camera = new PerspectiveCamera(78, 1, 0.1, 1100);
  camera.position.set(0, 0, 0.01);
  const texture = new Texture(picture);
  texture.flipY = false;
  texture.colorSpace = SRGBColorSpace;
  texture.needsUpdate = true;
  // Mirrored in x so that the picture, seen from inside, is not reversed.
  const geometry = new SphereGeometry(SPHERE_RADIUS, 64, 40);
  geometry.scale(-1, 1, 1);
  const material = new MeshBasicMaterial({ map: texture });
  const scene = new Scene();
  scene.add(new Mesh(geometry, material));

  return {
    canvas: renderer.domElement,
    resize(width, height) {
      const w = Math.max(1, Math.round(width));
      const h = Math.max(1, Math.round(height));
      renderer.setSize(w, h, false);
      camera.aspect = w / h;
      camera.updateProjectionMatrix();
    },
    render(look) {
      if (camera.fov !== look.fov) {
        camera.fov = look.fov;
        camera.updateProjectionMatrix();
      }
      camera.lookAt(...lookTarget(look));
      renderer.render(scene, camera);
    },
    still: () => renderer.domElement.toDataURL('image/jpeg', 0.85),
    dispose() {
      geometry.dispose();
      material.dispose();
      texture.dispose();
      renderer.dispose();
      // Hands the context back now rather than whenever the collector runs.
      renderer.forceContextLoss();
      renderer.domElement.remove();
    },
  };
}
