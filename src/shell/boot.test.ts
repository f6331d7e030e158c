import { describe, expect, test, vi } from 'vitest';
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

describe('restoring the session at start', () => {
  test('an unreachable service: 24 health checks 250 ms apart, no user, the token kept', async () => {
    const boot = setup(down);
    await expect(boot.run()).resolves.toBeNull();
    expect(boot.request).toHaveBeenCalledTimes(24);
    expect(boot.request.mock.calls.every(([path]) => path === '/health')).toBe(true);
    expect(boot.sleep.mock.calls).toEqual(Array(24).fill([250]));
    expect(boot.removeToken).not.toHaveBeenCalled();
  });

  test('a service that comes up on the third check gives the signed-in user', async () => {
    const boot = setup((path, call) => (path === '/health' ? (call < 3 ? down() : Promise.resolve({})) : Promise.resolve({ user })));
    await expect(boot.run()).resolves.toEqual(user);
    expect(boot.request.mock.calls.map(([path]) => path)).toEqual(['/health', '/health', '/health', '/auth/me']);
  });

  test.each([
    ['rejected', () => Promise.reject(new Error('请先登录'))],
    ['answered without a user', () => Promise.resolve({})],
  ])('a token that /auth/me %s is removed', async (_, me) => {
    const boot = setup((path) => (path === '/health' ? Promise.resolve({}) : me()));
    await expect(boot.run()).resolves.toBeNull();
    expect(boot.removeToken).toHaveBeenCalledTimes(1);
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
