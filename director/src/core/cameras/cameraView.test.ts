import { expect, test } from 'vitest';
import { forwardOf } from '../math/rotation';
import { createDefaultProject } from '../project/defaultProject';
import { DEFAULT_DIRECTOR_VIEW } from './cameraGeometry';
import { cameraOrientation, cameraView } from './cameraView';

test('the default camera position sees what the default director view sees', () => {
  const view = cameraView(createDefaultProject().cameras[0]);
  view.position.forEach((value, i) => expect(value).toBeCloseTo(DEFAULT_DIRECTOR_VIEW.position[i], 5));
  expect(view.fov).toBe(DEFAULT_DIRECTOR_VIEW.fov);
  const forward = forwardOf(view.rotation!);
  const towardsAim = [0, -0.5, -5.4].map((value) => value / Math.hypot(0.5, 5.4));
  forward.forEach((value, i) => expect(value).toBeCloseTo(towardsAim[i], 5));
});

test('aimed at an object, a camera position looks at its target and keeps only its roll', () => {
  const base = createDefaultProject().cameras[0];
  const camera = { ...base, targetMode: 'object' as const, target: [0, 0, -10] as [number, number, number], transform: { ...base.transform, position: [0, 0, 0] as [number, number, number], rotation: [1, 1, 0.3] as [number, number, number] } };
  const [x, y, z] = cameraOrientation(camera);
  expect(Math.abs(x) + Math.abs(y)).toBeCloseTo(0, 12);
  expect(z).toBeCloseTo(0.3, 12);
  expect(cameraView(camera).position).toEqual([0, 0, -1.82]);
});
