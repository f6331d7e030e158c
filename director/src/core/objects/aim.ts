import { roundVec6, type Vec3 } from '../math/vec3';
import { lookAtRotation } from '../math/rotation';
import type { DirectorCamera, DirectorObject } from '../project/types';
import { bodyTypeProfile } from '../rig/bodyTypes';
import { drawnPrimitive } from './geometry';

/** Height over the origin, before scaling, that a camera aiming at the object looks at. */
function aimHeight(object: DirectorObject): number {
  if (object.assetRefId) return 1;
  if (object.kind === 'character') return bodyTypeProfile(object.bodyType).labelHeight / 2;
  if (object.geometryType !== undefined) return drawnPrimitive(object.geometryType).lookAtHeight;
  return 1;
}

/** Turns a vector by Euler angles in X, Y, Z order (the matrix Rx · Ry · Rz). */
export function rotateEuler([x, y, z]: Vec3, [ax, ay, az]: Vec3): Vec3 {
  // Rz first, then Ry, then Rx: the matrix product applied to a column vector.
  const x1 = x * Math.cos(az) - y * Math.sin(az);
  const y1 = x * Math.sin(az) + y * Math.cos(az);
  const x2 = x1 * Math.cos(ay) + z * Math.sin(ay);
  const z2 = -x1 * Math.sin(ay) + z * Math.cos(ay);
  const y3 = y1 * Math.cos(ax) - z2 * Math.sin(ax);
  const z3 = y1 * Math.sin(ax) + z2 * Math.cos(ax);
  return [x2, y3, z3];
}

/** The point a camera aiming at the object looks at. */
export function lookAtPoint(object: DirectorObject): Vec3 {
  const { position, rotation, scale } = object.transform;
  const up = rotateEuler([0, aimHeight(object) * scale[1], 0], rotation);
  return roundVec6([position[0] + up[0], position[1] + up[1], position[2] + up[2]]);
}

/** A camera that lost its target keeps looking where it looked, now at a held point. */
export function toManualTarget(camera: DirectorCamera): DirectorCamera {
  const [x, y] = roundVec6(lookAtRotation(camera.transform.position, camera.target));
  return {
    ...camera,
    targetMode: 'manual',
    targetObjectId: null,
    transform: { ...camera.transform, rotation: [x, y, camera.transform.rotation[2]] },
  };
}

const aimsAt = (camera: DirectorCamera, ids: ReadonlySet<string>) =>
  camera.targetMode === 'object' && typeof camera.targetObjectId === 'string' && ids.has(camera.targetObjectId);

/**
 * Keeps cameras aimed at objects in step with them: aiming at a changed object re-aims at its
 * look-at point, aiming at a vanished one holds the old point. Unaffected cameras stay identical.
 */
export function reaimCameras(cameras: DirectorCamera[], objects: readonly DirectorObject[], changed: ReadonlySet<string>): DirectorCamera[] {
  if (!cameras.some((camera) => camera.targetMode === 'object')) return cameras;
  const byId = new Map(objects.map((object) => [object.id, object]));
  const vanished = new Set(cameras.map((camera) => camera.targetObjectId).filter((id): id is string => !!id && !byId.has(id)));
  return cameras.map((camera) => {
    if (aimsAt(camera, vanished)) return toManualTarget(camera);
    if (!aimsAt(camera, changed)) return camera;
    return { ...camera, target: lookAtPoint(byId.get(camera.targetObjectId!)!) };
  });
}
