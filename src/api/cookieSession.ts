import { SESSION_TOKEN_KEY, type TokenVault } from './sessionToken';

/**
 * Pages that the service serves to a plain browser keep their session in a
 * cookie that the service sets at sign-in and that no script can read, so the
 * page never holds the credential itself. The sign-in answer's `token` is then
 * this marker, and the page keeps only the fact that it is signed in.
 */
export const COOKIE_SESSION = 'cookie';
/** Sent with every request: asks for the cookie at sign-in, and shows the service the request comes from its own page. */
export const COOKIE_SESSION_HEADER = 'X-Tovani-Session';
export const SIGNED_IN_KEY = 'tovani-signed-in-v1';

/** The token for an Authorization header: none when the session is the cookie. */
export function bearerToken(token: string): string {
  return token === COOKIE_SESSION ? '' : token;
}

export function cookieVault(storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>): TokenVault {
  return {
    async load() {
      // Earlier versions kept the token itself here, in the clear: it goes.
      storage.removeItem(SESSION_TOKEN_KEY);
      return storage.getItem(SIGNED_IN_KEY) === '1' ? COOKIE_SESSION : '';
    },
    async save(token) {
      // A real token (a service that does not set the cookie) is kept for this run only.
      if (token === COOKIE_SESSION) storage.setItem(SIGNED_IN_KEY, '1');
    },
    async remove() {
      storage.removeItem(SIGNED_IN_KEY);
    },
  };
}

/** A direct request of a cookie-session page: the header above, and the cookie for the page's own origin. */
export function withCookieSession(init: RequestInit = {}): RequestInit {
  const headers = new Headers(init.headers);
  headers.set(COOKIE_SESSION_HEADER, COOKIE_SESSION);
  return { ...init, headers, credentials: 'same-origin' };
}

export function cookieSessionFetch(fetchImpl: typeof fetch): typeof fetch {
  return (input, init = {}) => fetchImpl(input, withCookieSession(init));
}
