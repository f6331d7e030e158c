// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { PendingPanel } from './PendingPanel';
import type { GenerationTask } from './tasks';
import { task } from './tasks.fixture';

vi.mock('../../api', () => ({ resolveMediaUrl: (value: string) => value }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  root = createRoot(container);
});
afterEach(() => act(() => root.unmount()));

async function render(tasks: GenerationTask[], onCancel = vi.fn()) {
  await act(async () => root.render(<PendingPanel tasks={tasks} onCancel={onCancel} />));
  const items = [...container.querySelectorAll('.pending-item')];
  return {
    count: container.querySelector('.lab-count')?.textContent,
    prompts: items.map((item) => item.querySelector('strong')!.textContent),
    bars: items.map((item) => (item.querySelector('.progress-fill') as HTMLElement).style.width),
    texts: items.map((item) => item.querySelector('.pending-progress')!.textContent),
    cancels: items.map((item) => item.querySelector('button')),
  };
}

describe('PendingPanel', () => {
  test('shows the first six of eight pending tasks in list order, skipping finished ones, and counts all eight', async () => {
    const tasks = [
      task('done', { status: 'completed' }),
      ...Array.from({ length: 8 }, (_, index) => task(`p${index}`, { prompt: `镜头 ${index}`, status: index % 2 ? 'queued' : 'in_progress' })),
      task('gone', { status: 'cancelled' }),
    ];
    const shown = await render(tasks);
    expect(shown.count).toBe('8 个任务');
    expect(shown.prompts).toEqual(['镜头 0', '镜头 1', '镜头 2', '镜头 3', '镜头 4', '镜头 5']);
  });

  test('bars are clamped to 4..100 percent while the text shows the reported number', async () => {
    const shown = await render([
      task('a', { progress: 0 }),
      task('b', { progress: undefined, prompt: '', model: '' }),
      task('c', { progress: 62 }),
      task('d', { progress: 130 }),
    ]);
    expect(shown.bars).toEqual(['4%', '4%', '62%', '100%']);
    expect(shown.texts).toEqual(['0%', '0%', '62%', '130%']);
    expect(shown.prompts[1]).toBe('未填写提示词');
    expect(container.textContent).toContain('自动选择模型');
  });

  test('only video tasks can be cancelled from here', async () => {
    const onCancel = vi.fn();
    const video = task('v', { kind: 'video' });
    const shown = await render([task('i'), video], onCancel);
    expect(shown.cancels[0]).toBeNull();
    await act(async () => shown.cancels[1]!.click());
    expect(onCancel).toHaveBeenCalledWith(video);
  });

  test('without a pending task the panel is not shown', async () => {
    await render([task('done', { status: 'completed' }), task('bad', { status: 'failed' })]);
    expect(container.innerHTML).toBe('');
  });
});
