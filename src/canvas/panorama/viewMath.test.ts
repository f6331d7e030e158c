import { describe, expect, test } from 'vitest';
import { dragged, initialLook, lookTarget, narrowed, pictureCentre, wheeled, widened, type LookState } from './viewMath';

const look = (fov: number, yaw = 0, pitch = 0): LookState => ({ yaw, pitch, fov });
const repeat = (times: number, step: (l: LookState) => LookState, from: LookState) =>
  Array.from({ length: times }).reduce<LookState>((current) => step(current), from);

describe('turning and zooming', () => {
  test.each([
    ['100 px right turns the yaw by −16°', dragged(look(78), 100, 0), { yaw: -16, pitch: 0 }],
    ['1000 px down stops at pitch 85°', dragged(look(78), 0, 1000), { yaw: 0, pitch: 85 }],
    ['1000 px up stops at pitch −85°', dragged(look(78), 0, -1000), { yaw: 0, pitch: -85 }],
    ['50 px down and left', dragged(look(78, 10, 5), -50, 50), { yaw: 18, pitch: 12 }],
  ])('%s', (_, result, expected) => {
    expect(result.yaw).toBeCloseTo(expected.yaw);
    expect(result.pitch).toBeCloseTo(expected.pitch);
  });

  test.each([
    ['ten wheel steps of 100 from 78° stop at 100°', repeat(10, (l) => wheeled(l, 100), look(78)).fov, 100],
    ['one wheel step up narrows by 2.5°', wheeled(look(78), -100).fov, 75.5],
    ['narrowing from 30° stops at 28°', narrowed(look(30)).fov, 28],
    ['widening from 97° stops at 100°', widened(look(97)).fov, 100],
    ['widening adds 7°', widened(look(70)).fov, 77],
  ])('%s', (_, fov, expected) => expect(fov).toBeCloseTo(expected));

  test('each form starts level at its own field of view', () => {
    expect(initialLook('inline')).toEqual({ yaw: 0, pitch: 0, fov: 78 });
    expect(initialLook('immersive')).toEqual({ yaw: 0, pitch: 0, fov: 70 });
  });
});

describe('where the camera looks', () => {
  test.each([
    ['level at yaw 0: the seam', look(78), [500, 0, 0]],
    ['yaw 90°', look(78, 90), [0, 0, 500]],
    ['straight up', look(78, 0, 90), [0, 500, 0]],
  ])('%s', (_, state, expected) => {
    lookTarget(state).forEach((value, axis) => expect(value).toBeCloseTo(expected[axis], 6));
  });

  test.each([
    [look(78), { u: 0, v: 0.5 }],
    [look(78, -90), { u: 0.75, v: 0.5 }],
    [look(78, 450, 45), { u: 0.25, v: 0.25 }],
  ])('the view centre in the picture', (state, expected) => {
    const centre = pictureCentre(state);
    expect(centre.u).toBeCloseTo(expected.u);
    expect(centre.v).toBeCloseTo(expected.v);
  });
});
