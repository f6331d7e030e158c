import { BoxGeometry, Group, Mesh, MeshBasicMaterial, Raycaster, Vector3, type Object3D } from 'three';
import { expect, test } from 'vitest';
import { nearestHit } from './nearestHit';

/** Unit boxes at [x, z], each in a named holder, each telling when its triangles are tested. */
function boxes(places: [number, number][]) {
  const tested: string[] = [];
  const roots = places.map(([x, z], i) => {
    const holder = new Group();
    holder.name = `box_${i}`;
    const box = new Mesh(new BoxGeometry(1, 1, 1), new MeshBasicMaterial());
    box.position.set(x, 0, z);
    const raycast = box.raycast.bind(box);
    box.raycast = (raycaster, hits) => {
      tested.push(holder.name);
      raycast(raycaster, hits);
    };
    holder.add(box);
    holder.updateMatrixWorld(true);
    return holder;
  });
  return { roots, tested };
}

const holderName = (object: Object3D | undefined) => object?.parent?.name;

test.each([
  { case: 'the nearest of a row wins and the farther ones are not tested', places: [[0, -9], [0, -3], [0, -6], [0, -12]], rayX: 0, hit: 'box_1', tested: ['box_1'] },
  // The ray passes through the corner of the near box's bounds, beside the box itself.
  { case: 'near bounds without a hit do not end the search', places: [[0, -3], [0.6, -30]], rayX: 0.6, hit: 'box_1', tested: ['box_0', 'box_1'] },
  { case: 'nothing on the ray', places: [[0, -3], [0, -6]], rayX: 5, hit: undefined, tested: [] },
] as const)('nearestHit: $case', ({ places, rayX, hit, tested: expectedTests }) => {
  const { roots, tested } = boxes(places.map(([x, z]) => [x, z]));
  const raycaster = new Raycaster(new Vector3(rayX, 0.45, 0), new Vector3(0, 0, -1));
  const found = nearestHit(raycaster, roots);
  expect(holderName(found?.object)).toBe(hit);
  expect(tested).toEqual(expectedTests);
  expect(found?.distance).toBe(raycaster.intersectObjects(roots, true)[0]?.distance);
});
