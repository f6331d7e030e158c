import { describe, expect, test } from 'vitest';
import { createDefaultProject } from './defaultProject';
import { nextFreeNumber, twoDigit } from './ids';
import { isDirectorProject, normalizeProject } from './normalize';
import { sameJson } from './sameJson';
import type { DirectorProject } from './types';

const valid = () => ({ version: 1, scene: { backgroundColor: '#000000' }, assets: [], objects: [], cameras: [] });

describe('validity', () => {
  test.each<[string, unknown, boolean]>([
    ['minimal valid record', valid(), true],
    ['default project', createDefaultProject(), true],
    ['canvas placeholder of a new node', { actors: [], cameras: [], showGrid: true }, false],
    ['version 2', { ...valid(), version: 2 }, false],
    ['version as text', { ...valid(), version: '1' }, false],
    ['assets not a list', { ...valid(), assets: {} }, false],
    ['objects missing', { ...valid(), objects: undefined }, false],
    ['cameras null', { ...valid(), cameras: null }, false],
    ['no scene', { ...valid(), scene: undefined }, false],
    ['background colour not text', { ...valid(), scene: { backgroundColor: 0 } }, false],
    ['array', [valid()], false],
    ['null', null, false],
  ])('%s', (_name, value, expected) => {
    expect(isDirectorProject(value)).toBe(expected);
  });
});

describe('normalisation', () => {
  const project = (extra: Record<string, unknown> = {}) => ({ ...valid(), ...extra }) as unknown as DirectorProject;

  test('fills what a received project may lack', () => {
    const result = normalizeProject(project({ timeline: { durationSeconds: 4 } }));
    expect(result.scene.showGrid).toBe(true);
    expect(result.timeline).toEqual({ durationSeconds: 10, tracks: [] });
    expect(normalizeProject(project({ scene: { backgroundColor: '#fff', showGrid: false } })).scene.showGrid).toBe(false);
    const tracks = [{ targetType: 'object', targetId: 'a', property: 'position', keyframes: [] }];
    expect(normalizeProject(project({ timeline: { durationSeconds: 3, tracks } })).timeline).toEqual({ durationSeconds: 3, tracks });
  });

  test('strips what lives in the page stores and repairs character rigs', () => {
    const input = project({
      assets: [
        { id: 'asset_1', sourceType: 'model', url: 'blob:x', assetSource: 'local' },
        { id: 'asset_2', sourceType: 'image', url: 'data:image/jpeg;base64,AA' },
      ],
      cameras: [{ id: 'cam_1', captures: [{ id: 'x' }], lastCaptureUrl: 'data:image/png;base64,AA', fov: 50 }],
      objects: [
        { id: 'c1', kind: 'character', characterRig: { rigType: 'other', posePresetId: 'walk', controls: { 'head.yaw': 4 } } },
        { id: 'c2', kind: 'character' },
        { id: 'c3', kind: 'character', characterRig: { rigType: 'ue4-mannequin', posePresetId: 'run', controls: {} } },
        { id: 'p1', kind: 'prop' },
        null,
        'junk',
      ],
    });
    const before = structuredClone(input);
    const result = normalizeProject(input);
    expect(input).toEqual(before);
    expect(result.assets.map((asset) => asset.url)).toEqual(['', 'data:image/jpeg;base64,AA']);
    expect(result.cameras).toEqual([{ id: 'cam_1', fov: 50 }]);
    expect(result.objects.map((object) => object.characterRig)).toEqual([
      { rigType: 'ue4-mannequin', posePresetId: 'walk', controls: { 'head.yaw': 4 } },
      { rigType: 'ue4-mannequin', posePresetId: 'stand', controls: {} },
      { rigType: 'ue4-mannequin', posePresetId: 'run', controls: {} },
      undefined,
    ]);
  });

  test('a project that needs nothing is returned as it is, and one repair shares the rest', () => {
    const project = createDefaultProject();
    expect(normalizeProject(project)).toBe(project);
    const withModel = { ...project, assets: [{ id: 'asset_1', kind: 'prop', sourceType: 'model', fileName: 'a.obj', name: 'a', url: 'blob:1' }] };
    const result = normalizeProject(withModel);
    expect(result.objects).toBe(project.objects);
    expect(result.scene).toBe(project.scene);
  });
});

test('the default scene frames its character from camera position 机位01', () => {
  const project = createDefaultProject();
  expect(project.cameras).toEqual([
    {
      id: 'cam_1',
      name: '机位01',
      fov: 50,
      targetMode: 'manual',
      target: [0, 1.05, 0],
      transform: { position: [0, 1.717801, 7.212248], rotation: [-0.092329, 0, 0], scale: [1, 1, 1] },
    },
  ]);
  expect(project.objects.map((object) => [object.id, object.name, object.kind])).toEqual([
    ['char_default_a', '角色01', 'character'],
    ['cam_object_1', '机位01', 'camera'],
  ]);
  expect(project.objects[1].transform).toEqual(project.cameras[0].transform);
  expect(project.objects[1].linkedCameraId).toBe('cam_1');
  expect(project.activeCameraId).toBe('cam_1');
  expect(project.timeline).toEqual({ durationSeconds: 10, tracks: [] });
  expect(createDefaultProject().scene).not.toBe(project.scene);
});

test.each<[string, number, string[], number]>([
  ['cam_', 3, ['cam_1', 'cam_3'], 4],
  ['cam_', 2, ['cam_1'], 2],
  ['cam_', 1, [], 1],
  ['cam_', 5, ['cam_2'], 5],
  ['cam_', 1, ['cam_object_7', 'cam_x', 'cam_', 'cam_12'], 13],
  ['asset_', 1, ['asset_001'], 2],
])('next free number for %s from %i among %j is %i', (prefix, start, ids, expected) => {
  expect(nextFreeNumber(prefix, start, ids)).toBe(expected);
});

test.each([
  [1, '01'],
  [12, '12'],
  [100, '100'],
])('two-digit display of %i is %s', (n, text) => {
  expect(twoDigit(n)).toBe(text);
});

describe('JSON equality', () => {
  test.each<[string, unknown, unknown, boolean]>([
    ['same numbers', { a: 1 }, { a: 1 }, true],
    ['key order does not matter', { a: 1, b: [1, 2] }, { b: [1, 2], a: 1 }, true],
    ['undefined properties are left out', { a: 1, b: undefined }, { a: 1 }, true],
    ['undefined in a list is null', [undefined], [null], true],
    ['non-finite numbers are null', { a: NaN }, { a: null }, true],
    ['different values', { a: 1 }, { a: 2 }, false],
    ['different keys', { a: 1 }, { b: 1 }, false],
    ['null against missing', { a: null }, {}, false],
    ['list against record', [], {}, false],
    ['different lengths', [1], [1, 1], false],
    ['deep difference', { a: { b: [{ c: 'x' }] } }, { a: { b: [{ c: 'y' }] } }, false],
    ['0 and -0', { a: 0 }, { a: -0 }, true],
  ])('%s', (_name, a, b, expected) => {
    expect(sameJson(a, b)).toBe(expected);
  });
});
