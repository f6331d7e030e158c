import { describe, expect, test, vi } from 'vitest';
import { content, node } from '../core/test/fixtures';
import type { CanvasContent } from '../core/types';
import { editorWith } from '../features/testEditor';
import { createMediaImports } from './imports';
import type { PixelSize } from './rules';
import { createUploadTracker } from './uploadProgress';

const file = (name: string, type: string) => new File(['x'], name, { type });

function setup(doc: CanvasContent = content([]), sizes: Record<string, PixelSize> = {}) {
  const editor = editorWith(doc);
  const deps = {
    editor,
    projectId: () => 'p1',
    uploadAsset: vi.fn(async (request: { name: string; kind: string }, onProgress: (f: number) => void) => {
      onProgress(0.5);
      if (request.name.startsWith('bad')) throw new Error('素材内容无法解码');
      return `/media/${request.name}`;
    }),
    resolveUrl: (url: string) => `http://svc${url}`,
    imageSize: vi.fn(async (f: Blob) => {
      const size = sizes[(f as File).name];
      if (!size) throw new Error('decode');
      return size;
    }),
    defaultAssetPoint: () => ({ x: 500, y: 400 }),
    confirm: vi.fn(() => true),
    alert: vi.fn(),
    download: vi.fn(),
    tracker: createUploadTracker(),
  };
  const state = () => editor.store.getState();
  return { imports: createMediaImports(deps), deps, state, editor };
}

describe('uploading files', () => {
  test('skipped files keep their place in the cascade; a 2:1 picture asked about becomes a panorama', async () => {
    const { imports, deps, state } = setup(content([]), { 'a.png': { width: 640, height: 480 }, 'p.jpg': { width: 4096, height: 2048 } });
    await imports.uploadFiles([file('a.png', 'image/png'), file('notes.txt', 'text/plain'), file('p.jpg', 'image/jpeg')], { x: 10, y: 20 });
    expect(state().content.nodes.map((n) => [n.type, n.title, n.position, n.metadata.url])).toEqual([
      ['image', 'a.png', { x: 10, y: 20 }, 'http://svc/media/a.png'],
      ['panorama', 'p.jpg', { x: 82, y: 92 }, 'http://svc/media/p.jpg'],
    ]);
    expect(deps.confirm).toHaveBeenCalledTimes(1);
    expect(deps.confirm).toHaveBeenCalledWith('检测到 p.jpg 是 2:1 图片，是否作为全景环境导入？');
    expect(deps.uploadAsset.mock.calls.map(([request]) => [request.kind, request.name])).toEqual([
      ['image', 'a.png'],
      ['image', 'p.jpg'],
    ]);
    expect(state().selection.size).toBe(2);
    expect(state().history.past).toHaveLength(1);
    expect(deps.tracker.store.getState().uploads).toEqual([]);
  });

  test('a declined 2:1 picture stays a picture; videos and audio go by their type', async () => {
    const { imports, deps, state } = setup(content([]), { 'p.jpg': { width: 4096, height: 2048 } });
    deps.confirm.mockReturnValue(false);
    await imports.uploadFiles([file('p.jpg', 'image/jpeg'), file('v.mp4', 'video/mp4'), file('s.mp3', 'audio/mpeg')]);
    expect(state().content.nodes.map((n) => [n.type, n.position])).toEqual([
      ['image', { x: 500, y: 400 }],
      ['video', { x: 536, y: 436 }],
      ['audio', { x: 572, y: 472 }],
    ]);
  });

  test.each([
    ['an upload fails', [file('ok.png', 'image/png'), file('bad.png', 'image/png')], '素材上传失败：素材内容无法解码'],
    ['a picture cannot be measured', [file('ok.png', 'image/png'), file('broken.png', 'image/png')], '素材上传失败：无法读取图片尺寸'],
  ])('when %s the batch stops and adds no node', async (_, files, message) => {
    const sizes = { 'ok.png': { width: 1, height: 1 }, 'bad.png': { width: 1, height: 1 } };
    const { imports, deps, state } = setup(content([node('keep', 0, 0)]), sizes);
    await imports.uploadFiles(files);
    expect(state().content.nodes.map((n) => n.id)).toEqual(['keep']);
    expect(deps.alert).toHaveBeenCalledWith(message);
    expect(deps.tracker.store.getState().uploads).toEqual([]);
  });
});

describe('media of one node', () => {
  const failedPano = () => node('p', 0, 0, { type: 'panorama', metadata: { status: 'error', error: '生成失败' } });

  test('a picture that is not 2:1 is refused for a panorama, with its size', async () => {
    const { imports, deps, state } = setup(content([failedPano()]), { 'wide.jpg': { width: 3000, height: 2000 } });
    await imports.uploadPanorama('p', file('wide.jpg', 'image/jpeg'));
    expect(deps.alert).toHaveBeenCalledWith('全景图导入失败：全景图必须是 2:1 比例，当前为 3000:2000');
    expect(deps.uploadAsset).not.toHaveBeenCalled();
    expect(state().content.nodes[0].metadata.error).toBe('生成失败');
  });

  test('a 2:1 picture imported into a failed panorama clears the failure, as one undo step', async () => {
    const { imports, state } = setup(content([failedPano()]), { 'p.jpg': { width: 4096, height: 2048 } });
    await imports.uploadPanorama('p', file('p.jpg', 'image/jpeg'));
    const pano = state().content.nodes[0];
    expect(pano.title).toBe('p.jpg');
    expect(pano.metadata).toEqual({
      url: 'http://svc/media/p.jpg',
      content: 'p.jpg',
      status: 'success',
      ratio: '2:1',
      panoramaProjection: 'equirectangular',
      naturalWidth: 4096,
      naturalHeight: 2048,
    });
    expect(state().history.past).toHaveLength(1);
  });

  test.each([
    ['a video into a panorama', 'p', file('v.mp4', 'video/mp4'), '素材替换失败：全景图必须是 2:1 比例'],
    ['a failing upload', 'i', file('bad.png', 'image/png'), '素材替换失败：素材内容无法解码'],
  ])('replacing with %s changes nothing and says why', async (_, id, picked, message) => {
    const doc = content([failedPano(), node('i', 0, 0, { type: 'image', metadata: { url: 'old' } })]);
    const { imports, deps, state } = setup(doc, { 'bad.png': { width: 1, height: 1 } });
    await imports.replaceSelectedMedia(id, picked);
    expect(deps.alert).toHaveBeenCalledWith(message);
    expect(state().content.nodes).toEqual(doc.nodes);
  });

  test('an image node takes a video file as its own kind; the upload shows on the node', async () => {
    const { imports, deps, state } = setup(content([node('i', 0, 0, { type: 'image', metadata: { url: 'old', naturalWidth: 5 } })]));
    const seen: unknown[] = [];
    deps.tracker.store.subscribe(({ uploads }) => seen.push(...uploads.map((u) => [u.nodeId, u.fraction])));
    await imports.replaceSelectedMedia('i', file('v.mp4', 'video/mp4'));
    expect(deps.uploadAsset.mock.calls[0][0]).toMatchObject({ kind: 'image', name: 'v.mp4' });
    expect(state().content.nodes[0].metadata).toEqual({ url: 'http://svc/media/v.mp4', content: 'v.mp4', status: 'success' });
    expect(seen).toEqual([['i', 0], ['i', 0.5]]);
  });

  test('clearing and downloading need media; an asset becomes a node selected alone', () => {
    const doc = content([node('v', 0, 0, { type: 'video', title: '', metadata: { url: 'u', durationMs: 9 } }), node('e', 0, 0, { type: 'image' })]);
    const { imports, deps, state } = setup(doc);
    imports.downloadNodeMedia('v');
    imports.downloadNodeMedia('e');
    expect(deps.download.mock.calls).toEqual([['u', 'canvas-media']]);
    imports.clearMedia('e');
    expect(state().history.past).toHaveLength(0);
    imports.clearMedia('v');
    expect(state().content.nodes[0].metadata).toEqual({ status: 'idle' });
    imports.addAssetNode({ id: 'a', kind: 'image', name: '雨', url: '/media/r.png' });
    expect([...state().selection]).toEqual([state().content.nodes[2].id]);
    expect(state().content.nodes[2].metadata.url).toBe('http://svc/media/r.png');
  });
});
