import { describe, expect, test } from 'vitest';
import { node } from '../core/test/fixtures';
import type { NativeAsset } from '../core/types';
import { assetNode, CLEARED_MEDIA, fileNode, filterAssets, isTwoToOne, mediaReplacement, uploadKindOf } from './rules';
import { withMetadata } from '../core/nodes';

describe('the 2:1 test', () => {
  test.each([
    [4096, 2048, true],
    [4096, 2300, false],
    [4100, 2000, true],
    [4200, 2000, false],
    [3000, 2000, false],
    [2, 0, true],
    [3, 0, false],
  ])('%i × %i → %s', (width, height, expected) => {
    expect(isTwoToOne({ width, height })).toBe(expected);
  });
});

test.each([
  ['image/png', 'image'],
  ['video/mp4', 'video'],
  ['audio/mpeg', 'audio'],
  ['text/plain', undefined],
  ['', undefined],
])('a file of type %j is stored as %s', (type, kind) => expect(uploadKindOf(type)).toBe(kind));

describe('nodes made from files and assets', () => {
  test('files cascade 36 units a step from the origin with their kind fields', () => {
    const origin = { x: 100, y: 200 };
    const picture = fileNode('image', 'a.png', '/media/a.png', origin, 0, { width: 640, height: 480 });
    const pano = fileNode('panorama', 'p.jpg', '/media/p.jpg', origin, 2, { width: 4096, height: 2048 });
    expect([picture.position, picture.width, picture.height, picture.title]).toEqual([origin, 340, 240, 'a.png']);
    expect(picture.metadata).toEqual({ url: '/media/a.png', content: 'a.png', status: 'success', naturalWidth: 640, naturalHeight: 480 });
    expect([pano.position, pano.width]).toEqual([{ x: 172, y: 272 }, 400]);
    expect(pano.metadata).toEqual({ url: '/media/p.jpg', content: 'p.jpg', status: 'success', ratio: '2:1', panoramaProjection: 'equirectangular' });
  });

  test.each([
    ['video', '镜头', 'video', '镜头'],
    ['audio', '', 'audio', '素材 · 音频'],
    ['model', '', 'image', '素材 · 图片'],
  ])('an asset of kind %s becomes a %s node centred on the point', (kind, name, type, title) => {
    const asset: NativeAsset = { id: 'a', kind, name, url: '/media/x' };
    const made = assetNode(asset, 'http://s/media/x', { x: 500, y: 500 });
    expect([made.type, made.title, made.position.x + made.width / 2, made.position.y + made.height / 2]).toEqual([type, title, 500, 500]);
    expect(made.metadata).toEqual({ url: 'http://s/media/x', content: name, status: 'success' });
  });

  test('the search finds names without regard to case and keeps the listed order', () => {
    const assets = ['Rain.png', 'sun.png', 'RAINBOW.mp4'].map((name, i) => ({ id: String(i), kind: 'image', name, url: '' }));
    expect(filterAssets(assets, ' RAIN ').map((a) => a.name)).toEqual(['Rain.png', 'RAINBOW.mp4']);
    expect(filterAssets(assets, '')).toHaveLength(3);
  });
});

describe('replacing and clearing media', () => {
  test('a failed image takes a new file: the failure goes, the size follows the file', () => {
    const failed = node('i', 0, 0, { type: 'image', metadata: { status: 'error', error: '失败', ratio: '4:3', naturalWidth: 1, naturalHeight: 1 } });
    const picture = withMetadata(failed, mediaReplacement(failed, 'b.png', 'u', { width: 8, height: 6 }).metadata);
    expect(picture.metadata).toEqual({ url: 'u', content: 'b.png', status: 'success', ratio: '4:3', naturalWidth: 8, naturalHeight: 6 });
    const clip = withMetadata(failed, mediaReplacement(failed, 'c.mp4', 'v').metadata);
    expect(clip.metadata).not.toHaveProperty('naturalWidth');
  });

  test('a panorama keeps its 2:1 fields', () => {
    const pano = node('p', 0, 0, { type: 'panorama', metadata: { ratio: '16:9' } });
    expect(mediaReplacement(pano, 'p.jpg', 'u', { width: 4, height: 2 }).metadata).toMatchObject({ ratio: '2:1', panoramaProjection: 'equirectangular' });
  });

  test('clearing a recorded video drops its media and duration but keeps its ratio', () => {
    const video = node('v', 0, 0, { type: 'video', metadata: { url: 'u', durationMs: 5000, ratio: '16:9', status: 'success', content: 'c' } });
    expect(withMetadata(video, CLEARED_MEDIA).metadata).toEqual({ ratio: '16:9', status: 'idle', content: 'c' });
  });
});
