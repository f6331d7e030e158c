import { describe, expect, test } from 'vitest';
import { addCameraShot } from '../cameras/addCameraShot';
import { settle, testEditor } from '../editor/testDoubles';
import { capturesKey } from '../media/mediaStore';
import { sceneAfter } from '../objects/testScene';
import type { Change } from '../editor/editor';
import type { Vec3 } from '../math/vec3';
import { ringAngles } from './captureAngles';
import { storeCaptures } from './captureActions';
import { videoFileName } from './captureNames';
import { addCameraCaptures, allCaptures, clearCameraCaptures, deleteCameraCapture } from './captureStore';
import { cropRect } from './cropRect';
import { exportFrameCount, exportFrameTime, frameTimestamp } from './exportFrames';
import { steppedZoom } from './viewerZoom';

const close = (actual: Vec3, expected: Vec3) => actual.forEach((value, i) => expect(value).toBeCloseTo(expected[i], 6));

describe('ring captures', () => {
  test.each<[string, 'four' | 'twelve', Vec3, Vec3, Vec3[]]>([
    ['four around the aim point, starting where the eye is', 'four', [0, 1, 0], [0, 1, 5], [[0, 1, 5], [5, 1, 0], [0, 1, -5], [-5, 1, 0]]],
    ['an eye on the aim point looks from 6 units along +Z', 'four', [1, 0, 0], [1, 0, 0], [[1, 0, 6], [7, 0, 0], [1, 0, -6], [-5, 0, 0]]],
  ])('%s', (_name, preset, aim, eye, expected) => {
    const angles = ringAngles(preset, aim, eye);
    expect(angles.map((angle) => angle.label)).toEqual(['四方位 1', '四方位 2', '四方位 3', '四方位 4']);
    angles.forEach((angle, i) => close(angle.position, expected[i]));
  });

  test('an eye straight above is lowered to the polar limit, keeping its distance', () => {
    const [first] = ringAngles('four', [0, 0, 0], [0, 10, 0]);
    expect(Math.hypot(...first.position)).toBeCloseTo(10, 6);
    expect(Math.acos(first.position[1] / 10)).toBeCloseTo(0.35, 6);
  });

  test('twelve shots, 30° apart, named 十二方位 1 … 12', () => {
    const angles = ringAngles('twelve', [0, 0, 0], [0, 0, 2]);
    expect(angles).toHaveLength(12);
    expect(angles[11].label).toBe('十二方位 12');
    close(angles[1].position, [2 * Math.sin(Math.PI / 6), 0, 2 * Math.cos(Math.PI / 6)]);
  });
});

test.each<[string, Parameters<typeof cropRect>, ReturnType<typeof cropRect>]>([
  ['no frame keeps the whole view', [null, { width: 800, height: 600 }, 2, 2], { x: 0, y: 0, width: 1600, height: 1200 }],
  ['a frame scaled to device pixels and rounded', [{ left: 260, top: 188.25, width: 600, height: 337.5 }, { width: 1200, height: 800 }, 1.5, 1.5], { x: 390, y: 282, width: 900, height: 506 }],
  ['a zero-sized frame still gives one pixel', [{ left: 10, top: 10, width: 0, height: 0 }, { width: 100, height: 100 }, 1, 1], { x: 10, y: 10, width: 1, height: 1 }],
])('screenshot crop: %s', (_name, args, expected) => {
  expect(cropRect(...args)).toEqual(expected);
});

test.each<[number, number, number]>([
  [2, 60, 59 / 30],
  [10, 300, 299 / 30],
  [1 / 30, 1, 0],
  [0, 0, NaN],
])('export of %s s has %s frames on the 1/30 s grid', (duration, count, lastTime) => {
  expect(exportFrameCount(duration)).toBe(count);
  if (count > 0) expect(exportFrameTime(count - 1)).toBeCloseTo(lastTime, 12);
});

test('frame timestamps are whole microseconds that never drift', () => {
  expect([0, 1, 2, 3, 30, 300].map(frameTimestamp)).toEqual([0, 33333, 66667, 100000, 1000000, 10000000]);
});

test.each([
  ['机位01', '机位01.mp4'],
  ['  ', '导演台.mp4'],
])('video of %j is named %s', (camera, file) => expect(videoFileName(camera)).toBe(file));

describe('screenshot store', () => {
  const loaded: Change = (state) => ({ ...state, capturesReady: true, cameraCaptures: { cam_1: { captures: [], lastCaptureUrl: null } } });

  test('appends in order to the given, else active, camera position with running names', () => {
    const state = sceneAfter(loaded, addCameraShot(), addCameraCaptures(null, ['data:a', 'data:b']), addCameraCaptures('cam_1', ['data:c']));
    expect(state.cameraCaptures.cam_2.captures.map((c) => [c.id, c.name])).toEqual([
      ['capture_1', '机位02-截图01'],
      ['capture_2', '机位02-截图02'],
    ]);
    expect(state.cameraCaptures.cam_2.lastCaptureUrl).toBe('data:b');
    expect(state.cameraCaptures.cam_1.captures[0].name).toBe('机位01-截图01');
    expect(allCaptures(state).map((c) => c.dataUrl)).toEqual(['data:c', 'data:a', 'data:b']);
  });

  test('numbers continue after a deletion so ids stay unique; the last URL follows the list', () => {
    let state = sceneAfter(loaded, addCameraCaptures(null, ['data:a', 'data:b']));
    state = deleteCameraCapture('cam_1', 'capture_1')(state);
    state = addCameraCaptures(null, ['data:c'])(state);
    expect(state.cameraCaptures.cam_1.captures.map((c) => [c.id, c.name])).toEqual([
      ['capture_2', '机位01-截图02'],
      ['capture_3', '机位01-截图03'],
    ]);
    state = deleteCameraCapture('cam_1', 'capture_3')(state);
    expect(state.cameraCaptures.cam_1.lastCaptureUrl).toBe('data:b');
    state = deleteCameraCapture('cam_1', 'capture_2')(state);
    expect(state.cameraCaptures.cam_1).toEqual({ captures: [], lastCaptureUrl: null });
  });

  test('nothing happens before the store is loaded, for a missing camera or an empty list', () => {
    const before = sceneAfter();
    expect(addCameraCaptures(null, ['data:a'])(before)).toBe(before);
    expect(clearCameraCaptures(before)).toBe(before);
    const ready = sceneAfter(loaded);
    expect(addCameraCaptures('cam_9', ['data:a'])(ready)).toBe(ready);
    expect(addCameraCaptures(null, [])(ready)).toBe(ready);
  });

  test('clearing gives every camera position an empty set', () => {
    const state = sceneAfter(loaded, addCameraShot(), addCameraCaptures('cam_1', ['data:a']), clearCameraCaptures);
    expect(state.cameraCaptures).toEqual({
      cam_1: { captures: [], lastCaptureUrl: null },
      cam_2: { captures: [], lastCaptureUrl: null },
    });
  });

  test('stored screenshots reach the media store, outside undo', async () => {
    const { editor, backend } = testEditor();
    await editor.hydrateScopedLocalMedia();
    storeCaptures(editor, null, ['data:a']);
    await settle();
    expect(backend.values.get(capturesKey('default'))).toMatchObject({ cam_1: { lastCaptureUrl: 'data:a' } });
    expect(editor.canUndo()).toBe(false);
  });
});

test.each<[number, number, number]>([
  [1, 1, 1.25],
  [1, -1, 0.75],
  [0.25, -1, 0.25],
  [4.9, 1, 5],
  [1.333, 1, 1.58],
])('viewer zoom %s stepped by %s is %s', (zoom, steps, expected) => expect(steppedZoom(zoom, steps)).toBe(expected));
