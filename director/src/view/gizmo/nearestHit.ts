import { Sphere, Vector3, type Intersection, type Mesh, type Object3D, type Raycaster } from 'three';

interface Bounded {
  object: Object3D;
  /** How far along the ray its bounds begin: no hit on it can be nearer. */
  entry: number;
}

const sphere = new Sphere();
const entryPoint = new Vector3();

/** Where the ray enters the object's bounds; 0 when it has none to test, null when the ray misses them. */
function boundsEntry(raycaster: Raycaster, object: Object3D): number | null {
  const mesh = object as Mesh & { boundingSphere?: Sphere | null; computeBoundingSphere?: () => void };
  if (!mesh.isMesh) return 0;
  // Skinned and instanced meshes keep their own bounds, which is what their own test uses.
  if (mesh.boundingSphere !== undefined && mesh.computeBoundingSphere) {
    if (mesh.boundingSphere === null) mesh.computeBoundingSphere();
    sphere.copy(mesh.boundingSphere!);
  } else {
    if (mesh.geometry.boundingSphere === null) mesh.geometry.computeBoundingSphere();
    sphere.copy(mesh.geometry.boundingSphere!);
  }
  sphere.applyMatrix4(mesh.matrixWorld);
  const { ray } = raycaster;
  if (sphere.containsPoint(ray.origin)) return 0;
  if (!ray.intersectSphere(sphere, entryPoint)) return null;
  const entry = ray.origin.distanceTo(entryPoint);
  return entry > raycaster.far ? null : entry;
}

/**
 * The nearest hit of the ray on `roots` and everything under them: the first of
 * `raycaster.intersectObjects(roots, true)`. Testing a posed figure's triangles skins every vertex,
 * and a click into a crowd passes close to dozens of figures, so shapes are tried in the order
 * their bounds are met and the search ends at the first bound that begins beyond the best hit.
 */
export function nearestHit(raycaster: Raycaster, roots: readonly Object3D[]): Intersection | null {
  const bounded: Bounded[] = [];
  for (const root of roots) {
    root.traverse((object) => {
      if (!object.layers.test(raycaster.layers)) return;
      const entry = boundsEntry(raycaster, object);
      if (entry !== null) bounded.push({ object, entry });
    });
  }
  bounded.sort((a, b) => a.entry - b.entry);
  let best: Intersection | null = null;
  const hits: Intersection[] = [];
  for (const { object, entry } of bounded) {
    if (best && entry > best.distance) break;
    hits.length = 0;
    object.raycast(raycaster, hits);
    for (const hit of hits) if (!best || hit.distance < best.distance) best = hit;
  }
  return best;
}
