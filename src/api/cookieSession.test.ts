import { describe, expect, test, vi } from 'vitest';
import { bearerToken, COOKIE_SESSION, cookieSessionFetch, cookieVault, SIGNED_IN_KEY } from './cookieSession';
import { createSessionTokenStore, SESSION_TOKEN_KEY } from './sessionToken';

function fakeStorage(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  return {
    values,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
    removeItem: (key: string) => void values.delete(key),
  };
}

describe('cookie session of a plain browser', () => {
  test('only the fact of a sign-in is stored, it survives a reload, and sign-out clears it', async () => {
    const storage = fakeStorage();
    const first = createSessionTokenStore(() => cookieVault(storage));
    await first.setSessionToken(COOKIE_SESSION);
    expect([...storage.values]).toEqual([[SIGNED_IN_KEY, '1']]);

    const reloaded = createSessionTokenStore(() => cookieVault(storage));
    await reloaded.initSessionToken();
    expect(reloaded.sessionToken()).toBe(COOKIE_SESSION);
    await reloaded.setSessionToken('');
    expect(storage.values.size).toBe(0);
  });

  test('a real token is never written to the page storage, and one left by an earlier version is removed', async () => {
    const storage = fakeStorage({ [SESSION_TOKEN_KEY]: 'a'.repeat(64) });
    const store = createSessionTokenStore(() => cookieVault(storage));
    await store.initSessionToken();
    expect(store.sessionToken()).toBe('');
    expect(storage.values.has(SESSION_TOKEN_KEY)).toBe(false);

    await store.setSessionToken('b'.repeat(64));
    expect(store.sessionToken()).toBe('b'.repeat(64)); // this run only
    expect(storage.values.size).toBe(0);
  });

  test('an unreadable store at start means no session', async () => {
    const broken = { ...fakeStorage(), getItem: () => { throw new Error('SecurityError'); } };
    const store = createSessionTokenStore(() => cookieVault(broken));
    await expect(store.initSessionToken()).resolves.toBeUndefined();
    expect(store.sessionToken()).toBe('');
  });

  test('the cookie marker never becomes an Authorization header', () => {
    expect(bearerToken(COOKIE_SESSION)).toBe('');
    expect(bearerToken('')).toBe('');
    expect(bearerToken('abc')).toBe('abc');
  });

  test('direct requests carry the page header and same-origin credentials, next to the caller headers', async () => {
    const inner = vi.fn(async (_input: RequestInfo | URL, _init?: RequestInit) => new Response('{}'));
    await cookieSessionFetch(inner as typeof fetch)('/api/projects', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
    });
    const init = inner.mock.calls[0][1]!;
    const headers = new Headers(init.headers);
    expect(headers.get('X-Tovani-Session')).toBe('cookie');
    expect(headers.get('Content-Type')).toBe('application/json');
    expect(init.credentials).toBe('same-origin');
    expect(init.method).toBe('POST');
  });
});
