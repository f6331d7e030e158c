import { cross, normalize, sub, type Vec3 } from './vec3';

/** Euler angles in radians, applied in X, Y, Z order (the matrix is Rx · Ry · Rz). */
export type Euler = Vec3;

/** A camera without rotation looks along −Z. */
export const CAMERA_FORWARD: Vec3 = [0, 0, -1];
const UP: Vec3 = [0, 1, 0];

/** The direction a camera with this rotation looks along: its local −Z. */
export function forwardOf([x, y]: Euler): Vec3 {
  return [-Math.sin(y), Math.cos(y) * Math.sin(x), -Math.cos(y) * Math.cos(x)];
}

/**
 * The rotation of a camera at `from` looking at `to` with +Y up and no roll.
 * Coinciding points give no rotation.
 */
export function lookAtRotation(from: Vec3, to: Vec3): Euler {
  const back = normalize(sub(from, to), [0, 0, 0]);
  if (back.every((component) => component === 0)) return [0, 0, 0];
  // Looking straight up or down leaves +Y useless as a reference; any side axis will do.
  const side = normalize(cross(UP, back), [1, 0, 0]);
  const up = cross(back, side);
  return eulerFromBasis(side, up, back);
}

// Basis vectors are the columns of the rotation matrix.
function eulerFromBasis(x: Vec3, y: Vec3, z: Vec3): Euler {
  const m13 = Math.max(-1, Math.min(1, z[0]));
  const ry = Math.asin(m13);
  if (Math.abs(m13) < 0.9999999) return [Math.atan2(-z[1], z[2]), ry, Math.atan2(-y[0], x[0])];
  return [Math.atan2(y[2], y[1]), ry, 0];
}
