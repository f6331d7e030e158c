import { describe, expect, test } from 'vitest';
import { sceneAfter } from '../objects/testScene';
import type { DirectorAsset } from '../project/types';
import { blendEdges, blendPoles, edgeBlendWidth, makeSeamless, poleBlendHeight, rotateColumns, seamColumn, type Pixels } from './backdropPixels';
import { replaceHostPanoramas } from './hostPanoramas';
import { addImportedPanorama, backdropRadius, panoramaHeading, removePanoramaAsset, shownPanorama } from './panoramaChoice';
import { backdropSize, coverPlacement, isPanoramaFileName, isTwoToOne } from './panoramaImport';

test.each<[number, number, boolean]>([
  [4000, 2000, true],
  [4040, 2000, true],
  [3960, 2000, true],
  [4041, 2000, false],
  [4000, 2100, false],
  [3000, 2000, false],
  [100, 0, false],
])('%s × %s is 2:1: %s', (w, h, expected) => expect(isTwoToOne(w, h)).toBe(expected));

test.each<[string, boolean]>([
  ['sky.JPG', true],
  ['a.jpeg', true],
  ['b.Png', true],
  ['c.webp', true],
  ['d.gif', false],
  ['jpg', false],
])('file %s accepted: %s', (name, expected) => expect(isPanoramaFileName(name)).toBe(expected));

test.each<[number, number, number, number]>([
  [4000, 2100, 4096, 2048],
  [1000, 1000, 2048, 1024],
  [3000, 1400, 3000, 1500],
  [2999, 1000, 3000, 1500],
  [9000, 500, 4096, 2048],
])('backdrop picture of %s × %s is %s × %s', (w, h, W, H) => expect(backdropSize(w, h)).toEqual({ width: W, height: H }));

test('a square picture covers the backdrop scaled by 2.048 and is cropped top and bottom', () => {
  const place = coverPlacement({ width: 1000, height: 1000 }, { width: 2048, height: 1024 });
  expect(place.factor).toBeCloseTo(2.048, 9);
  expect(place).toMatchObject({ x: 0, width: 2048 });
  expect(place.y).toBeCloseTo(-512, 9);
});

test.each<[number, number, number, number]>([
  [2048, 1024, 72, 164],
  [4096, 2048, 143, 220],
  [800, 200, 32, 48],
  [8000, 4000, 192, 220],
])('blend sizes for %s × %s: %s columns, %s rows', (w, h, columns, rows) => {
  expect(edgeBlendWidth(w)).toBe(columns);
  expect(poleBlendHeight(h)).toBe(rows);
});

/** A picture whose pixels come from f(x, y) → [r, g, b, a]. */
function picture(width: number, height: number, f: (x: number, y: number) => number[]): Pixels {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set(f(x, y), (y * width + x) * 4);
  return { data, width, height };
}
const pixel = ({ data, width }: Pixels, x: number, y: number) => [...data.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)];

describe('backdrop pixels', () => {
  test('the seam goes where neighbouring columns differ least, first on ties', () => {
    // Columns 5 and 6 are alike; every other neighbour pair differs by 10.
    const values = [0, 10, 20, 30, 40, 50, 50, 60, 70, 80];
    expect(seamColumn(picture(10, 20, (x) => [values[x], 0, 0, 255]))).toBe(6);
    expect(seamColumn(picture(4, 20, () => [9, 9, 9, 255]))).toBe(1);
  });

  test('rotating left by b puts column b first and b − 1 last', () => {
    const pixels = picture(5, 2, (x, y) => [x, y, 0, 255]);
    rotateColumns(pixels, 2);
    expect([0, 1, 2, 3, 4].map((x) => pixel(pixels, x, 1)[0])).toEqual([2, 3, 4, 0, 1]);
  });

  test('edge columns become their common mean, fading to the untouched pixels n columns in', () => {
    const pixels = picture(200, 2, (x) => (x < 100 ? [0, 0, 0, 255] : [200, 100, 50, 255]));
    blendEdges(pixels);
    expect(pixel(pixels, 0, 0)).toEqual([100, 50, 25, 255]);
    expect(pixel(pixels, 199, 1)).toEqual(pixel(pixels, 0, 1));
    expect(pixel(pixels, 31, 0)).toEqual([0, 0, 0, 255]);
    expect(pixel(pixels, 168, 0)).toEqual([200, 100, 50, 255]);
  });

  test('the first and last rows become flat pole colours', () => {
    const pixels = picture(64, 200, (x, y) => [x * 4, y, 255 - y, 255]);
    blendPoles(pixels);
    const top = pixel(pixels, 0, 0);
    const bottom = pixel(pixels, 0, 199);
    for (let x = 0; x < 64; x++) {
      expect(pixel(pixels, x, 0)).toEqual(top);
      expect(pixel(pixels, x, 199)).toEqual(bottom);
    }
    // The pole colour is the average of row n (48), reached exactly at the pole.
    expect(top).toEqual([126, 48, 207, 255]);
  });

  test('a made-seamless picture wraps: its outer columns are identical', () => {
    const pixels = picture(256, 128, (x, y) => [(x * 7 + y) % 256, (x * x) % 256, y * 2, 255]);
    makeSeamless(pixels);
    for (let y = 0; y < 128; y++) expect(pixel(pixels, 0, y)).toEqual(pixel(pixels, 255, y));
  });
});

describe('panorama choice', () => {
  const host = { id: 'host-panorama:e1', kind: 'panorama', fileName: 'h.png', url: 'u', name: 'h.png', sourceType: 'image' } as DirectorAsset;

  test('an import is added, shown and opens the scene inspector; removing it drops the asset', () => {
    const state = sceneAfter(addImportedPanorama({ fileName: 'sky.jpg', url: 'data:x', projectionMode: 'backdrop' }));
    expect(state.project.panoramaAssetId).toBe('asset_1');
    expect(shownPanorama(state)).toMatchObject({ kind: 'panorama', fileName: 'sky.jpg', projectionMode: 'backdrop' });
    expect(state).toMatchObject({ directorInspectorMode: 'scene', selectedObjectId: null, selectedObjectIds: [] });
    const removed = removePanoramaAsset(state);
    expect(removed.project.assets).toEqual([]);
    expect(removed.project.panoramaAssetId).toBeNull();
  });

  test('removing a canvas panorama only deselects it', () => {
    const state = sceneAfter(replaceHostPanoramas([host]), (s) => ({ ...s, project: { ...s.project, panoramaAssetId: host.id } }));
    expect(shownPanorama(state)).toBe(host);
    const removed = removePanoramaAsset(state);
    expect(removed.project.panoramaAssetId).toBeNull();
    expect(removed.hostPanoramas).toEqual([host]);
    expect(removePanoramaAsset(removed)).toBe(removed);
  });

  test.each<[number, number]>([
    [0, Math.PI / 2],
    [90, Math.PI],
    [-180, -Math.PI / 2],
  ])('yaw %s° turns the panorama by %s rad', (yaw, heading) => expect(panoramaHeading(yaw)).toBeCloseTo(heading, 12));

  test('a saved radius below 10 draws the sphere at 10', () => {
    expect([5, 10, 60].map(backdropRadius)).toEqual([10, 10, 60]);
  });
});
