// The one way pages talk to the cloud service.
import { hostBridge } from './bridge';
import { resolveMediaUrlIn } from './media';
import { runtimeSettings } from './runtime';
import { browserVault, createSessionTokenStore, keyringVault, memoryVault, type TokenVault } from './sessionToken';
import { createTransport } from './transport';
import { sleep } from '../util/sleep';

export type { RequestOptions } from './transport';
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

// The system keyring inside the host; the browser's own storage in a plain
// browser, which has no way to the system keyring (reasons at browserVault);
// memory only anywhere else, where no protected store exists.
function tokenVault(): TokenVault {
  const bridge = hostBridge();
  if (bridge) return keyringVault(bridge);
  return desktopRuntime ? memoryVault() : browserVault(globalThis.localStorage);
}

export const { sessionToken, setSessionToken, initSessionToken } = createSessionTokenStore(tokenVault);

// 128 random bits; getRandomValues works in pages that are not a secure
// context too, unlike randomUUID.
function newIdempotencyKey(): string {
  const bytes = globalThis.crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export const { apiFetch, apiRequest } = createTransport({
  settings,
  fetch: (input, init) => globalThis.fetch(input, init),
  bridge: hostBridge,
  token: sessionToken,
  sleep,
  newKey: newIdempotencyKey,
});

export function resolveMediaUrl(value: string | null | undefined): string {
  return resolveMediaUrlIn(settings, value);
}
