import { describe, expect, test, vi } from 'vitest';
import type { HostBridge } from './bridge';
import { createSessionTokenStore, keyringVault, SESSION_TOKEN_KEY } from './sessionToken';

function fakeKeyring(working: boolean) {
  const saved = new Map<string, string>();
  const bridge: HostBridge = {
    invoke: vi.fn(async (name: string, args: any) => {
      if (!working) throw new Error('没有可用的系统密钥环服务');
      if (name === 'credential_get') return saved.get(args.key) ?? null;
      if (name === 'credential_set') {
        saved.set(args.key, args.value);
        return null;
      }
      if (name === 'credential_delete') {
        saved.delete(args.key);
        return null;
      }
      throw new Error('unknown command');
    }),
  };
  return { bridge, saved };
}

describe('session token', () => {
  test('inside the host the token goes to the keyring and is read back at the next start', async () => {
    const { bridge, saved } = fakeKeyring(true);
    const first = createSessionTokenStore(() => keyringVault(bridge));
    await first.setSessionToken('abc');
    expect(first.sessionToken()).toBe('abc');
    expect(saved.get(SESSION_TOKEN_KEY)).toBe('abc');

    const next = createSessionTokenStore(() => keyringVault(bridge));
    expect(next.sessionToken()).toBe('');
    await next.initSessionToken();
    expect(next.sessionToken()).toBe('abc');
    await next.setSessionToken('');
    expect(saved.has(SESSION_TOKEN_KEY)).toBe(false);
  });

  test('without a keyring the token lives for this run only and nothing fails', async () => {
    const { bridge } = fakeKeyring(false);
    const store = createSessionTokenStore(() => keyringVault(bridge));
    await store.initSessionToken();
    expect(store.sessionToken()).toBe('');
    await expect(store.setSessionToken('abc')).resolves.toBeUndefined();
    expect(store.sessionToken()).toBe('abc');
    await expect(store.setSessionToken('')).resolves.toBeUndefined();
    expect(store.sessionToken()).toBe('');
  });
});
