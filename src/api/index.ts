// The one way pages talk to the cloud service.
import { hostBridge } from './bridge';
import { resolveMediaUrlIn } from './media';
import { runtimeSettings } from './runtime';
import { bearerToken, cookieSessionFetch, cookieVault, withCookieSession } from './cookieSession';
import { createSessionTokenStore, keyringVault, memoryVault, type TokenVault } from './sessionToken';
import { createTransport } from './transport';
import { sendWithProgress } from './uploadRequest';
import { sleep } from '../util/sleep';

export type { RequestOptions, UploadProgress } from './transport';
export { ApiRequestError } from './transport';
export { describeFailure } from './errors';

// Outside a browser (unit tests of modules that import this one) the page
// counts as served over http, which makes no request by itself.
const pageLocation = globalThis.location ?? { protocol: 'http:', search: '' };

const settings = runtimeSettings({
  remoteOrigin: import.meta.env.REMOTE_BACKEND_ORIGIN,
  location: pageLocation,
  hasHostBridge: hostBridge() !== undefined,
  developmentSwitch: import.meta.env.DEV,
});

export const {
  REMOTE_BACKEND_ORIGIN,
  isHostRuntime,
  nonHttpShell,
  desktopRuntime,
  useLocalBackend,
  BACKEND_ORIGIN,
  API_ROOT,
  CLOUD_API_ROOT,
} = settings;

// A plain browser is served by the service itself and keeps the session in
// the service's cookie (see cookieSession).
const cookieSession = !desktopRuntime;

// The system keyring inside the host; in a plain browser only a mark that the
// cookie session exists; memory only anywhere else, where no protected store exists.
function tokenVault(): TokenVault {
  const bridge = hostBridge();
  if (bridge) return keyringVault(bridge);
  return desktopRuntime ? memoryVault() : cookieVault(globalThis.localStorage);
}

export const { sessionToken, setSessionToken, initSessionToken } = createSessionTokenStore(tokenVault);

const pageFetch: typeof fetch = (input, init) => globalThis.fetch(input, init);

// 128 random bits; getRandomValues works in pages that are not a secure
// context too, unlike randomUUID.
function newIdempotencyKey(): string {
  const bytes = globalThis.crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export const { apiFetch, apiRequest } = createTransport({
  settings,
  fetch: cookieSession ? cookieSessionFetch(pageFetch) : pageFetch,
  bridge: hostBridge,
  token: () => bearerToken(sessionToken()),
  sleep,
  newKey: newIdempotencyKey,
  // Uploads with progress go out by XMLHttpRequest, which needs the session header too.
  sendWithProgress: cookieSession ? (url, init, onProgress) => sendWithProgress(url, withCookieSession(init), onProgress) : sendWithProgress,
});

export function resolveMediaUrl(value: string | null | undefined): string {
  return resolveMediaUrlIn(settings, value);
}
