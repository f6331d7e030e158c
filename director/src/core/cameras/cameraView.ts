import { forwardOf, lookAtRotation, type Euler } from '../math/rotation';
import { add, roundVec6, scale } from '../math/vec3';
import type { DirectorCamera } from '../project/types';
import { EYE_OFFSET, type ViewSnapshot } from './cameraGeometry';

/**
 * The rotation a camera position looks with. Aimed at an object it looks at
 * its target and keeps only its own roll; the roll is the last factor of the
 * X, Y, Z Euler product, so it simply adds to the look-at's Z angle.
 */
export function cameraOrientation(camera: DirectorCamera): Euler {
  if (camera.targetMode !== 'object') return camera.transform.rotation;
  const [x, y, z] = lookAtRotation(camera.transform.position, camera.target);
  return [x, y, z + camera.transform.rotation[2]];
}

/** What a camera position sees: its eye sits in front of the marker, along the view. */
export function cameraView(camera: DirectorCamera): ViewSnapshot {
  const rotation = cameraOrientation(camera);
  return {
    fov: camera.fov,
    position: roundVec6(add(camera.transform.position, scale(forwardOf(rotation), EYE_OFFSET))),
    target: [...camera.target],
    rotation,
  };
}
