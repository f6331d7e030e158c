import { distance } from '../math/vec3';
import type { Vec3 } from '../math/vec3';
import { lookAtPoint } from '../objects/aim';
import type { DirectorCamera, DirectorObject } from '../project/types';
import { aimPoint } from './cameraGeometry';

/** Animated values of a camera position at one time; absent ones are not animated. */
export interface CameraTrackValues {
  position?: Vec3;
  rotation?: Vec3;
  fov?: number;
}

/**
 * A camera position as it stands at one time. An aimed camera follows its target object as
 * that object is evaluated; an animated manual camera carries its aim point along at the
 * distance it was stored with.
 */
export function evaluateCamera(
  camera: DirectorCamera,
  values: CameraTrackValues,
  evaluatedObject: (id: string) => DirectorObject | undefined,
): DirectorCamera {
  const stored = camera.transform;
  const position = values.position ?? stored.position;
  const rotationValue = values.rotation ?? stored.rotation;
  const aimedAt = camera.targetMode === 'object' && camera.targetObjectId ? evaluatedObject(camera.targetObjectId) : undefined;
  let target = camera.target;
  if (aimedAt) target = lookAtPoint(aimedAt);
  else if (values.position || values.rotation) target = aimPoint(position, rotationValue, distance(stored.position, camera.target));
  // An aimed camera only takes its roll from the rotation.
  const rotation: Vec3 = values.rotation && camera.targetMode === 'object' ? [0, 0, rotationValue[2]] : rotationValue;
  const fov = values.fov ?? camera.fov;
  if (position === stored.position && rotation === stored.rotation && target === camera.target && fov === camera.fov) return camera;
  return { ...camera, fov, target, transform: { ...stored, position, rotation } };
}
