import type { BufferAttribute, InterleavedBufferAttribute, Object3D, SkinnedMesh } from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { buildExtentSamples, type ExtentSamples } from './figureExtent';

export const MANNEQUIN_MODEL_PATH = 'models/ue-mannequin-retopology.glb';

/** Where the page finds the model: its base ("/director/") followed by the model's path. */
export function mannequinModelUrl(base: string = import.meta.env.BASE_URL): string {
  return `${base.endsWith('/') ? base : `${base}/`}${MANNEQUIN_MODEL_PATH}`;
}

/** The loaded model, shared by every character; each character draws its own copy. */
export interface MannequinTemplate {
  scene: Object3D;
  /** Sample vertices of each skinned mesh, by mesh name, for measuring posed copies. */
  extents: Map<string, ExtentSamples>;
}

/** An attribute's values in a plain array, whether it is stored on its own or interleaved. */
function flatten(attribute: BufferAttribute | InterleavedBufferAttribute): Float32Array {
  const values = new Float32Array(attribute.count * attribute.itemSize);
  for (let i = 0; i < attribute.count; i += 1) {
    for (let k = 0; k < attribute.itemSize; k += 1) values[i * attribute.itemSize + k] = attribute.getComponent(i, k);
  }
  return values;
}

export function templateFromScene(scene: Object3D): MannequinTemplate {
  const extents = new Map<string, ExtentSamples>();
  scene.updateMatrixWorld(true);
  scene.traverse((node) => {
    const mesh = node as SkinnedMesh;
    if (!mesh.isSkinnedMesh) return;
    const geometry = mesh.geometry;
    extents.set(
      mesh.name,
      buildExtentSamples(
        flatten(geometry.getAttribute('position')),
        flatten(geometry.getAttribute('skinIndex')),
        flatten(geometry.getAttribute('skinWeight')),
        mesh.skeleton.boneInverses.map((inverse) => inverse.elements),
        mesh.bindMatrix.elements,
      ),
    );
  });
  return { scene, extents };
}

let loading: Promise<MannequinTemplate> | null = null;

/** Loads the model once per page; a failed load is not retried until the page reloads. */
export function loadMannequinTemplate(url: string = mannequinModelUrl()): Promise<MannequinTemplate> {
  loading ??= new GLTFLoader().loadAsync(url).then((gltf) => templateFromScene(gltf.scene));
  return loading;
}
