import { describe, expect, test, vi } from 'vitest';
import { ApiRequestError } from '../api/transport';
import { restoreSession } from './boot';

const user = { id: 'u1', name: '小雨', email: 'a@example.com', role: 'creator' as const };

function setup(answer: (path: string, call: number) => Promise<unknown>) {
  let calls = 0;
  const request = vi.fn((path: string) => answer(path, ++calls));
  const removeToken = vi.fn();
  const sleep = vi.fn(() => Promise.resolve());
  return { request, removeToken, sleep, run: () => restoreSession({ request: request as any, removeToken, sleep, alive: () => true }) };
}

const down = () => Promise.reject(new Error('无法连接服务'));
const healthyThen = (me: () => Promise<unknown>) => (path: string) => (path === '/health' ? Promise.resolve({}) : me());

describe('restoring the session at start', () => {
  test('an unreachable service: 24 health checks 250 ms apart, signed out, the token kept', async () => {
    const boot = setup(down);
    await expect(boot.run()).resolves.toEqual({ kind: 'signedOut' });
    expect(boot.request).toHaveBeenCalledTimes(24);
    expect(boot.request.mock.calls.every(([path]) => path === '/health')).toBe(true);
    expect(boot.sleep.mock.calls).toEqual(Array(24).fill([250]));
    expect(boot.removeToken).not.toHaveBeenCalled();
  });

  test('a service that comes up on the third check gives the signed-in user', async () => {
    const boot = setup((path, call) => (path === '/health' ? (call < 3 ? down() : Promise.resolve({})) : Promise.resolve({ user })));
    await expect(boot.run()).resolves.toEqual({ kind: 'signedIn', user });
    expect(boot.request.mock.calls.map(([path]) => path)).toEqual(['/health', '/health', '/health', '/auth/me']);
  });

  test('only the service refusing the token (401) removes it', async () => {
    const boot = setup(healthyThen(() => Promise.reject(new ApiRequestError('请先登录', 401))));
    await expect(boot.run()).resolves.toEqual({ kind: 'signedOut' });
    expect(boot.removeToken).toHaveBeenCalledTimes(1);
  });

  test.each([
    ['a server fault', () => Promise.reject(new ApiRequestError('请求失败 502', 502))],
    ['a dropped connection', () => Promise.reject(new Error('无法连接服务：Failed to fetch'))],
    ['an answer without a user', () => Promise.resolve({})],
  ])('%s keeps the token and reports a failure to retry', async (_, me) => {
    const boot = setup(healthyThen(me));
    const outcome = await boot.run();
    expect(outcome.kind).toBe('failed');
    expect(boot.removeToken).not.toHaveBeenCalled();
  });

  test('stops at its next step once the shell has gone away', async () => {
    let alive = true;
    const request = vi.fn(() => {
      alive = false;
      return Promise.reject(new Error('down'));
    });
    const removeToken = vi.fn();
    await restoreSession({ request: request as any, removeToken, sleep: async () => {}, alive: () => alive });
    expect(request).toHaveBeenCalledTimes(1);
  });
});
