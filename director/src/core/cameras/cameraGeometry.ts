import { CAMERA_FORWARD, forwardOf, type Euler } from '../math/rotation';
import { normalize, roundVec6, scale, sub, type Vec3 } from '../math/vec3';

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
