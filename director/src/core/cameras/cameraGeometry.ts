import { eulerFromQuat, multiplyQuat, quatFromEuler } from '../math/quaternion';
import { CAMERA_FORWARD, forwardOf, lookAtRotation, type Euler } from '../math/rotation';
import { add, normalize, roundVec6, scale, sub, type Vec3 } from '../math/vec3';
import type { DirectorCamera } from '../project/types';

/** Distance from a camera marker's origin to its eye point, along the view. */
export const EYE_OFFSET = 1.82;

/** What a camera sees: eye point, aim point and field of view in degrees. */
export interface ViewSnapshot {
  fov: number;
  position: Vec3;
  target: Vec3;
  /** When present it decides the direction; otherwise the view looks at the target. */
  rotation?: Euler;
}

export const DEFAULT_DIRECTOR_VIEW: ViewSnapshot = { fov: 50, position: [0, 1.55, 5.4], target: [0, 1.05, 0] };

export function viewDirection(view: ViewSnapshot): Vec3 {
  return view.rotation ? forwardOf(view.rotation) : normalize(sub(view.target, view.position), CAMERA_FORWARD);
}

/** The marker stands behind the eye so that its viewfinder frames what the eye sees. */
export function markerPositionFromView(view: ViewSnapshot): Vec3 {
  return roundVec6(sub(view.position, scale(viewDirection(view), EYE_OFFSET)));
}

/** The aim point is never closer to the camera than this. */
export const MIN_AIM_DISTANCE = 0.1;

/** The point `distance` straight ahead of a camera at `position` turned by `rotation`. */
export function aimPoint(position: Vec3, rotation: Euler, distance: number): Vec3 {
  return roundVec6(add(position, scale(forwardOf(rotation), Math.max(distance, MIN_AIM_DISTANCE))));
}

/** Looking from `position` at `target`, then rolled about the line of sight. */
export function lookAtWithRoll(position: Vec3, target: Vec3, roll: number): Euler {
  const look = quatFromEuler(lookAtRotation(position, target));
  return eulerFromQuat(multiplyQuat(look, quatFromEuler([0, 0, roll])));
}

/** Where a camera position points: its own rotation, or at its target with its roll. */
export function cameraOrientation(camera: Pick<DirectorCamera, 'targetMode' | 'target' | 'transform'>): Euler {
  const { position, rotation } = camera.transform;
  return camera.targetMode === 'object' ? lookAtWithRoll(position, camera.target, rotation[2]) : rotation;
}

/** What a camera position sees: the eye sits in front of the marker along the view. */
export function viewOfCamera(camera: Pick<DirectorCamera, 'fov' | 'targetMode' | 'target' | 'transform'>): ViewSnapshot {
  const orientation = cameraOrientation(camera);
  return {
    fov: camera.fov,
    position: roundVec6(add(camera.transform.position, scale(forwardOf(orientation), EYE_OFFSET))),
    target: [...camera.target],
    rotation: orientation,
  };
}
