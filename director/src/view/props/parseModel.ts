import { Box3, Vector3, type Mesh, type Object3D } from 'three';
import { FBXLoader } from 'three/addons/loaders/FBXLoader.js';
import { OBJLoader } from 'three/addons/loaders/OBJLoader.js';
import type { ModelFormat } from '../../core/objects/modelAssets';

/** A model file's bytes as a scene graph, or an error when nothing drawable comes out of them. */
export function parseModel(bytes: ArrayBuffer, format: ModelFormat): Object3D {
  const model = format === 'fbx' ? new FBXLoader().parse(bytes, '') : new OBJLoader().parse(new TextDecoder().decode(bytes));
  if (!hasVertices(model)) throw new Error('the model file holds no geometry');
  return model;
}

// Loaders read almost any text without complaint; a model is only usable if it draws something.
function hasVertices(model: Object3D): boolean {
  let found = false;
  model.traverse((node) => {
    const position = (node as Mesh).isMesh ? (node as Mesh).geometry?.getAttribute('position') : undefined;
    if (position && position.count > 0) found = true;
  });
  return found;
}

const MODEL_EXTENT = 2;

/** Scales a model so that its largest side is 2 and stands it centred on the ground. */
export function fitModel(model: Object3D): Object3D {
  const box = new Box3().setFromObject(model);
  const size = box.getSize(new Vector3());
  const largest = Math.max(size.x, size.y, size.z);
  if (!Number.isFinite(largest) || largest <= 0) return model;
  const scale = MODEL_EXTENT / largest;
  model.scale.multiplyScalar(scale);
  const centre = box.getCenter(new Vector3());
  model.position.set(-centre.x * scale, -box.min.y * scale, -centre.z * scale);
  return model;
}
