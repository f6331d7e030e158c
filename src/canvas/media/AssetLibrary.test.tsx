// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { content } from '../core/test/fixtures';
import type { NativeAsset } from '../core/types';
import { createCanvasFeatures } from '../features/canvasFeatures';
import { editorWith } from '../features/testEditor';
import { AssetLibrary } from './AssetLibrary';

vi.mock('../../api', () => ({ resolveMediaUrl: (value: string) => `http://svc${value}`, apiRequest: vi.fn() }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  root = createRoot(container);
  // Every card counts as scrolled into view.
  globalThis.IntersectionObserver = class {
    constructor(private readonly seen: IntersectionObserverCallback) {}
    observe() {
      this.seen([{ isIntersecting: true } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
    }
    disconnect() {}
  } as unknown as typeof IntersectionObserver;
});
afterEach(() => act(() => root.unmount()));

const asset = (id: string, name: string, kind = 'image', thumbnailUrl?: string): NativeAsset => ({
  id,
  kind,
  name,
  url: `/media/${id}`,
  ...(thumbnailUrl ? { metadata: { thumbnailUrl } } : {}),
});

function setup() {
  const editor = editorWith(content([]));
  const answers: ((assets: NativeAsset[]) => void)[] = [];
  const listAssets = vi.fn(() => new Promise<NativeAsset[]>((resolve) => answers.push(resolve)));
  const features = createCanvasFeatures(editor, {
    projectId: () => 'p1',
    alert: vi.fn(),
    confirm: vi.fn(),
    generation: { generateMedia: vi.fn(), generateText: vi.fn(), settings: () => null, imageModel: () => '' },
    media: { uploadAsset: vi.fn(), resolveUrl: (url) => `http://svc${url}`, imageSize: vi.fn(), download: vi.fn() },
    listAssets,
  });
  return { editor, features, answers, listAssets };
}

const texts = (selector: string) => [...container.querySelectorAll(selector)].map((element) => element.textContent);
const press = (element: Element) => act(() => (element as HTMLElement).click());

test('lists the project assets as they come, filters by name in any case, and says why the list is empty', async () => {
  const { features, answers } = setup();
  await act(async () => root.render(<AssetLibrary features={features} projectId="p1" />));
  expect(container.innerHTML).toBe('');
  act(() => features.library.setState({ open: true }));
  expect(texts('.asset-empty')).toEqual(['正在加载素材']);
  await act(async () => answers[0]([asset('a', 'rain.png', 'image', '/media/a-thumb.jpg'), asset('b', 'Run.mp4', 'video'), asset('c', 'Wind.mp3', 'audio'), asset('d', 'RAINBOW', 'model')]));
  expect(texts('.asset-name')).toEqual(['rain.png', 'Run.mp4', 'Wind.mp3', 'RAINBOW']);
  expect(texts('.asset-kind')).toEqual(['图片', '视频', '音频', '图片']);
  expect([...container.querySelectorAll('.asset-thumb img')].map((img) => img.getAttribute('src'))).toEqual([
    'http://svc/media/a-thumb.jpg',
    'http://svc/media/d',
  ]);
  act(() => features.library.setState({ search: ' RAIN ' }));
  expect(texts('.asset-name')).toEqual(['rain.png', 'RAINBOW']);
  act(() => features.library.setState({ search: '雪' }));
  expect(texts('.asset-empty')).toEqual(['没有匹配的素材']);

  await press(container.querySelector('[aria-label="刷新素材库"]')!);
  await act(async () => answers[1]([]));
  expect(texts('.asset-empty')).toEqual(['项目中还没有素材']);
});

test('an answer overtaken by a newer load is dropped; a card click adds its asset and closes the panel', async () => {
  const { editor, features, answers } = setup();
  await act(async () => root.render(<AssetLibrary features={features} projectId="p1" />));
  act(() => features.library.setState({ open: true }));
  await press(container.querySelector('[aria-label="刷新素材库"]')!);
  await act(async () => answers[1]([asset('new', '新的')]));
  await act(async () => answers[0]([asset('old', '旧的')]));
  expect(texts('.asset-name')).toEqual(['新的']);

  await press(container.querySelector('.asset-card')!);
  const added = editor.store.getState().content.nodes;
  expect(added.map((node) => [node.type, node.title, node.metadata.url])).toEqual([['image', '新的', 'http://svc/media/new']]);
  expect([...editor.store.getState().selection]).toEqual([added[0].id]);
  expect(container.querySelector('.asset-library')).toBeNull();
});
