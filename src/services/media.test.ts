import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { apiRequest } from '../api';
import { generateMedia } from './media';
import { GenerationCancelledError } from './mediaTask';

vi.mock('../api', () => ({ apiRequest: vi.fn(), resolveMediaUrl: (value: string) => value }));

const requestMock = vi.mocked(apiRequest);

/** Answers the generation request with `first`, then each refresh with the next of `refreshes` (the last repeats). */
function scriptService(first: unknown, refreshes: unknown[] = []) {
  let refreshCount = 0;
  requestMock.mockImplementation(async (path: string) => {
    if (path.startsWith('/ai/')) return first;
    refreshCount += 1;
    return refreshes[Math.min(refreshCount, refreshes.length) - 1];
  });
  return () => requestMock.mock.calls.filter(([path]) => path.includes('/refresh')).length;
}

/** Runs a generation to its end while the fake clock moves in poll-sized steps. */
async function settle<T>(promise: Promise<T>): Promise<{ value?: T; error?: Error; elapsed: number }> {
  const started = Date.now();
  let outcome: { value?: T; error?: Error } | undefined;
  promise.then((value) => (outcome = { value }), (error: Error) => (outcome = { error }));
  while (!outcome) await vi.advanceTimersByTimeAsync(1000);
  return { ...outcome, elapsed: Date.now() - started };
}

beforeEach(() => {
  requestMock.mockReset();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe('generateMedia for images', () => {
  test('sends the prompt, ratio, project and the options that are set', async () => {
    scriptService({ data: [{ url: 'https://a/1.png' }] });
    await settle(generateMedia(null, 'image', '城市夜景', '2:1', 'p1', { count: 2, model: 'flux', style: undefined }));
    expect(requestMock).toHaveBeenCalledWith('/ai/image', {
      method: 'POST',
      json: { prompt: '城市夜景', ratio: '2:1', projectId: 'p1', count: 2, model: 'flux' },
    });
  });

  test('no project and no ratio: projectId is left out and the ratio is 16:9', async () => {
    scriptService({ data: [{ url: 'https://a/1.png' }] });
    await settle(generateMedia(null, 'image', 'x'));
    expect(requestMock.mock.calls[0][1]).toEqual({ method: 'POST', json: { prompt: 'x', ratio: '16:9' } });
  });

  test('an immediate answer returns its images at once', async () => {
    const refreshes = scriptService({ id: 'gen-1', status: 'queued', data: [{ url: 'https://a/1.png', asset_id: 'as-1' }, { b64_json: 'QUJD' }] });
    const { value } = await settle(generateMedia(null, 'image', 'x'));
    expect(value).toEqual({
      assetUrl: 'https://a/1.png',
      assetUrls: ['https://a/1.png', 'data:image/png;base64,QUJD'],
      assetId: 'as-1',
      taskId: 'gen-1',
      mode: 'live',
    });
    expect(refreshes()).toBe(0);
  });

  test('a queued task is polled every 2 s until it completes', async () => {
    const refreshes = scriptService({ localTaskId: 't 1', id: 'up-9', status: 'Queued' }, [
      { status: 'running' },
      { status: 'processing' },
      { status: 'completed', result: { data: [{ url: '/media/a.png', asset_id: 'as-7' }] }, url: 'https://ignored/top.png' },
    ]);
    const { value, elapsed } = await settle(generateMedia(null, 'image', 'x'));
    expect(value).toEqual({ assetUrl: '/media/a.png', assetUrls: ['/media/a.png'], assetId: 'as-7', taskId: 't 1', mode: 'live' });
    expect(refreshes()).toBe(3);
    expect(elapsed).toBe(6000);
    expect(requestMock).toHaveBeenLastCalledWith('/tasks/t%201/refresh');
  });

  test.each([
    ['the first of localTaskId, id, task_id, data.task_id names the task', { task_id: 'tk', data: { task_id: 'dt' }, status: 'submitted' }, '/tasks/tk/refresh'],
    ['data.task_id is the last choice', { data: { task_id: 'dt' }, status: 'in_progress' }, '/tasks/dt/refresh'],
  ])('%s', async (_name, first, path) => {
    scriptService(first, [{ status: 'completed', result: { url: 'https://a/x.png' } }]);
    await settle(generateMedia(null, 'image', 'x'));
    expect(requestMock).toHaveBeenLastCalledWith(path);
  });

  test('a completed task without a result is read as a whole', async () => {
    scriptService({ id: 't', status: 'queued' }, [{ status: 'COMPLETED', data: [{ url: 'https://a/whole.png' }] }]);
    const { value } = await settle(generateMedia(null, 'image', 'x'));
    expect(value?.assetUrls).toEqual(['https://a/whole.png']);
  });

  test.each([
    ['a failed task, with its error', { status: 'failed', error: '内容违规' }, '内容违规', false],
    ['a failed task, without an error', { status: 'failed' }, '图片生成失败', false],
    ['a cancelled task, with the service\'s reason', { status: 'cancelled', error: '任务已取消' }, '任务已取消', true],
    ['a task cancelled, spelt the other way', { status: 'Canceled' }, '图片任务已取消', true],
  ])('%s ends the polling at once', async (_name, ended, message, cancelled) => {
    const refreshes = scriptService({ id: 't', status: 'queued' }, [{ status: 'running' }, ended]);
    const { error } = await settle(generateMedia(null, 'image', 'x'));
    expect(error?.message).toBe(message);
    expect(error instanceof GenerationCancelledError).toBe(cancelled);
    expect(refreshes()).toBe(2);
  });

  test('polling stops after 90 refreshes and reports the missing images', async () => {
    const refreshes = scriptService({ id: 't', status: 'running' }, [{ status: 'running' }]);
    const { error, elapsed } = await settle(generateMedia(null, 'image', 'x'));
    expect(error?.message).toBe('图片任务完成但未返回可用图片');
    expect(refreshes()).toBe(90);
    expect(elapsed).toBe(180_000);
  });

  test.each([
    ['a task in an unknown state', { id: 't', status: 'pending' }],
    ['an answer with neither images nor task', { status: 'queued' }],
  ])('%s is not polled and fails for want of images', async (_name, first) => {
    const refreshes = scriptService(first);
    const { error } = await settle(generateMedia(null, 'image', 'x'));
    expect(error?.message).toBe('图片接口未返回 url 或 b64_json');
    expect(refreshes()).toBe(0);
  });

  test('a failing refresh fails the whole call with its message', async () => {
    requestMock.mockImplementation(async (path: string) => {
      if (path.startsWith('/ai/')) return { id: 't', status: 'queued' };
      throw new Error('无法连接服务：offline');
    });
    const { error } = await settle(generateMedia(null, 'image', 'x'));
    expect(error?.message).toBe('无法连接服务：offline');
  });
});

describe('generateMedia for videos', () => {
  test('sends the video options', async () => {
    scriptService({});
    await settle(generateMedia(null, 'video', '奔跑', '9:16', undefined, { seconds: 5, cameraMotion: '推近', model: 'kling' }));
    expect(requestMock).toHaveBeenCalledWith('/ai/video', {
      method: 'POST',
      json: { prompt: '奔跑', ratio: '9:16', seconds: 5, cameraMotion: '推近', model: 'kling' },
    });
  });

  test('an answer without a task id gives an empty result', async () => {
    const refreshes = scriptService({ status: 'queued', data: { task_id: 'not-for-videos' } });
    const { value, error } = await settle(generateMedia(null, 'video', 'x'));
    expect(error).toBeUndefined();
    expect(value).toEqual({ mode: 'live' });
    expect(refreshes()).toBe(0);
  });

  test('a queued task is polled until its video appears', async () => {
    const refreshes = scriptService({ data: { id: 'v1' }, status: 'queued' }, [
      { status: 'running', result: { progress: 40 } },
      { status: 'completed', result: { video_url: 'https://a/v.mp4', asset_id: 'as-v' } },
    ]);
    const { value, elapsed } = await settle(generateMedia(null, 'video', 'x'));
    expect(value).toEqual({ assetUrl: 'https://a/v.mp4', assetId: 'as-v', taskId: 'v1', mode: 'live' });
    expect(refreshes()).toBe(2);
    expect(elapsed).toBe(4000);
  });

  test('a first answer that already carries the video returns at once', async () => {
    const refreshes = scriptService({ id: 'v2', status: 'running', result: { url: 'https://a/now.mp4' } });
    const { value } = await settle(generateMedia(null, 'video', 'x'));
    expect(value?.assetUrl).toBe('https://a/now.mp4');
    expect(refreshes()).toBe(0);
  });

  test.each([
    ['canceled', { status: 'canceled', error: '用户取消' }, '用户取消'],
    ['cancelled without error', { status: 'cancelled' }, '视频生成失败'],
    ['failed without error', { status: 'FAILED', error: '' }, '视频生成失败'],
  ])('a %s task fails', async (_name, refreshed, message) => {
    const refreshes = scriptService({ id: 'v', status: 'queued' }, [refreshed]);
    const { error } = await settle(generateMedia(null, 'video', 'x'));
    expect(error?.message).toBe(message);
    expect(refreshes()).toBe(1);
  });

  test('a completed task without a video ends the rounds at once', async () => {
    const refreshes = scriptService({ id: 'v', status: 'queued' }, [{ status: 'completed', result: {} }]);
    const { error } = await settle(generateMedia(null, 'video', 'x'));
    expect(error?.message).toBe('视频仍在生成，请稍后查看任务记录');
    expect(refreshes()).toBe(1);
  });

  test('after 45 rounds the video is reported as still running', async () => {
    const refreshes = scriptService({ id: 'v', status: 'queued' }, [{ status: 'running' }]);
    const { error, elapsed } = await settle(generateMedia(null, 'video', 'x'));
    expect(error?.message).toBe('视频仍在生成，请稍后查看任务记录');
    expect(refreshes()).toBe(45);
    expect(elapsed).toBe(90_000);
  });

  test('a video that arrives with the 45th refresh is still taken', async () => {
    const running = Array.from({ length: 44 }, () => ({ status: 'running' }));
    scriptService({ id: 'v', status: 'queued' }, [...running, { status: 'running', result: { url: 'https://a/late.mp4' } }]);
    const { value } = await settle(generateMedia(null, 'video', 'x'));
    expect(value?.assetUrl).toBe('https://a/late.mp4');
  });
});
