import type { HostBridge } from './bridge';

export const SESSION_TOKEN_KEY = 'tovani-session';

/** Where the session token is kept between runs. */
export interface TokenVault {
  load(): Promise<string>;
  save(token: string): Promise<void>;
  remove(): Promise<void>;
}

/**
 * Inside the desktop host the token lives in the system keyring through the
 * host's credential commands; the web view's own storage is a plain file on
 * disk that any program of the user can read, so it is never used for it.
 *
 * When the keyring cannot be reached (no keyring service running), the token
 * is kept in memory only: the user signs in again at the next start. Writing
 * it to the web view's storage instead would leave a live credential in the
 * clear, which is worse than one more sign-in.
 */
export function keyringVault(bridge: HostBridge): TokenVault {
  return {
    async load() {
      try {
        const value = await bridge.invoke('credential_get', { key: SESSION_TOKEN_KEY });
        return typeof value === 'string' ? value : '';
      } catch {
        return '';
      }
    },
    async save(token) {
      try {
        await bridge.invoke('credential_set', { key: SESSION_TOKEN_KEY, value: token });
      } catch {
        // Kept in memory for this run; see above.
      }
    },
    async remove() {
      try {
        await bridge.invoke('credential_delete', { key: SESSION_TOKEN_KEY });
      } catch {
        // Nothing was stored, or nothing can be: either way no token remains.
      }
    },
  };
}

/** Pages of other schemes without the host's bridge keep the token for the run only. */
export function memoryVault(): TokenVault {
  return {
    async load() {
      return '';
    },
    async save() {},
    async remove() {},
  };
}

/**
 * Keeps a copy of the token in memory so that every request can read it
 * synchronously; the vault is only read once, before the first page is shown.
 */
export function createSessionTokenStore(vault: () => TokenVault) {
  let current = '';
  return {
    sessionToken(): string {
      return current;
    },
    setSessionToken(token: string): Promise<void> {
      current = token;
      return token ? vault().save(token) : vault().remove();
    },
    async initSessionToken(): Promise<void> {
      // An unreadable store means no stored session: the user signs in.
      current = await vault().load().catch(() => '');
    },
  };
}
