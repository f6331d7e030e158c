// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { apiFetch, apiRequest } from '../../api';
import { generateMedia, type GenerateResult } from '../../services';
import { useStudio } from '../../store/studio';
import { MediaLabPage } from './MediaLabPage';
import type { GenerationTask } from './tasks';
import { task } from './tasks.fixture';

vi.mock('../../api', () => ({
  apiFetch: vi.fn(),
  apiRequest: vi.fn(),
  resolveMediaUrl: (value: string) => value,
}));
vi.mock('../../services', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../services')>()),
  generateMedia: vi.fn(),
}));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let listed: GenerationTask[] = [];
let container: HTMLDivElement;
let root: Root;

beforeEach(() => {
  listed = [];
  vi.mocked(apiFetch).mockImplementation(async () => new Response(JSON.stringify({ data: listed })));
  vi.mocked(apiRequest).mockResolvedValue({});
  useStudio.getState().setCurrentProject('p1');
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(async () => {
  await act(async () => root.unmount());
  container.remove();
  vi.mocked(generateMedia).mockReset();
});

/** A promise the test settles when it wants to. */
function pending<T>() {
  let settle!: { resolve: (value: T) => void; reject: (error: Error) => void };
  const promise = new Promise<T>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

const buttonNamed = (text: string) => [...container.querySelectorAll('button')].find((button) => button.textContent?.trim() === text);
const click = (element: HTMLElement | undefined) => act(async () => element!.click());
const note = () => container.querySelector('.lab-note');

describe('MediaLabPage runs', () => {
  test('a run holds the button until it ends, refuses a second click, and shows the pictures it brought', async () => {
    const run = pending<GenerateResult>();
    vi.mocked(generateMedia).mockReturnValue(run.promise);
    await act(async () => root.render(<MediaLabPage kind="image" />));

    await click(buttonNamed('开始生成'));
    const busy = buttonNamed('正在提交…') as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    await act(async () => busy.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    expect(generateMedia).toHaveBeenCalledTimes(1);
    const [, kind, prompt, ratio, projectId, options] = vi.mocked(generateMedia).mock.calls[0];
    expect([kind, ratio, projectId]).toEqual(['image', '16:9', 'p1']);
    expect(prompt).toContain('\n电影感，清晰主体，层次丰富，适合漫剧分镜');
    expect(options).toMatchObject({ count: 1, quality: 'standard', style: 'vivid', referenceUrls: [] });

    await act(async () => run.resolve({ mode: 'live', assetUrls: ['/media/a.png', '/media/b.png', '/media/c.png'], taskId: 't1' }));
    expect(note()?.getAttribute('role')).toBe('status');
    expect(note()?.textContent).toBe('已生成 3 张图片并保存到本机素材库。');
    expect(container.querySelectorAll('.result-thumb')).toHaveLength(3);
    expect(container.querySelector('.preview-stage img')?.getAttribute('src')).toBe('/media/a.png');
    expect(buttonNamed('开始生成')).toBeDefined();
  });

  test('a failed run shows the message as an error', async () => {
    vi.mocked(generateMedia).mockRejectedValue(new Error('模型不可用'));
    await act(async () => root.render(<MediaLabPage kind="video" />));
    await click(buttonNamed('开始生成'));
    expect(note()?.getAttribute('role')).toBe('alert');
    expect(note()?.textContent).toBe('失败：模型不可用');
  });

  test('cancelling the task a run waits for is not reported as the run failing', async () => {
    listed = [task('v1', { kind: 'video', status: 'in_progress', progress: 40 })];
    const run = pending<GenerateResult>();
    vi.mocked(generateMedia).mockReturnValue(run.promise);
    await act(async () => root.render(<MediaLabPage kind="video" />));
    await click(buttonNamed('开始生成'));

    await vi.waitFor(() => expect(buttonNamed('取消')).toBeDefined());
    await click(buttonNamed('取消'));
    expect(apiRequest).toHaveBeenCalledWith('/tasks/v1', { method: 'DELETE' });
    expect(note()?.textContent).toBe('视频任务已取消。');

    await act(async () => run.reject(new Error('任务已取消')));
    expect(note()?.textContent).toBe('视频任务已取消。');
    expect(buttonNamed('开始生成')).toBeDefined();
  });
});
