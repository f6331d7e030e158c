import { describe, expect, it } from 'vitest';
import { lookAtPoint } from './aim';
import { addGeometryPrimitive, geometryPlace } from './geometry';
import { addLocalModelAsset, modelFormat, nextAssetId } from './modelAssets';
import { objectById, sceneAfter } from './testScene';

describe('geometry props', () => {
  it.each([
    [1, [-1.725, 0, 1.15]],
    [4, [1.725, 0, 1.15]],
    [5, [-1.725, 0, 1.9]],
  ])('number %s stands at %j', (n, place) => {
    expect(geometryPlace(n)).toEqual(place);
  });

  it('numbers ids over all shapes and names over shapes of one type', () => {
    const state = sceneAfter(addGeometryPrimitive('box'), addGeometryPrimitive('sphere'), addGeometryPrimitive('box'), addGeometryPrimitive('blob'));
    expect(state.project.objects.slice(2).map((object) => [object.id, object.name, object.color])).toEqual([
      ['geo_box_1', '立方体', '#d7e7ff'],
      ['geo_sphere_2', '球体', '#d7e7ff'],
      ['geo_box_3', '立方体02', '#d7e7ff'],
      ['geo_blob_4', '几何模型', '#d7e7ff'],
    ]);
  });
});

describe('look-at points', () => {
  it.each([
    ['a character: half its label height', 'char_default_a', [0, 1.02, 0]],
    ['a torus: its flat ring height', 'geo_torus_1', [-1.725, 0.14, 1.15]],
    ['a model: one unit up', 'obj_4', [0, 1, 0]],
  ])('%s', (_, id, point) => {
    const state = sceneAfter(addGeometryPrimitive('torus'), addLocalModelAsset('asset_1', 'a.obj', true));
    expect(lookAtPoint(objectById(state, id))).toEqual(point);
  });

  it('follows the object rotation and vertical scale', () => {
    const object = { ...sceneAfter().project.objects[0] };
    object.transform = { position: [1, 0, 0], rotation: [Math.PI / 2, 0, 0], scale: [1, 2, 1] };
    expect(lookAtPoint(object)).toEqual([1, 0, 2.04]);
  });
});

describe('model files', () => {
  it.each([
    ['chair.obj', 'obj'],
    ['Chair.FBX', 'fbx'],
    ['chair.glb', null],
    ['obj', null],
  ])('%s is %s', (name, format) => {
    expect(modelFormat(name)).toBe(format);
  });

  it('names the asset and its object after the file and skips reserved asset ids', () => {
    const state = sceneAfter(addLocalModelAsset('asset_1', '椅子.OBJ', true));
    expect(state.project.assets[0]).toEqual({ id: 'asset_1', kind: 'prop', sourceType: 'model', fileName: '椅子.OBJ', name: '椅子', url: '', assetSource: 'local' });
    expect(state.project.objects.at(-1)).toMatchObject({ id: 'obj_3', name: '椅子', kind: 'prop', assetRefId: 'asset_1' });
    expect(nextAssetId(state.project, ['asset_2', 'asset_5'])).toBe('asset_6');
    expect(nextAssetId(state.project)).toBe('asset_2');
  });
});
