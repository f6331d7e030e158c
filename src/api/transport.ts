import type { HostBridge } from './bridge';
import { decodeBody, describeFailure, failureMessage } from './errors';
import type { RuntimeSettings } from './runtime';

export interface RequestOptions {
  method?: string;
  /** Any JSON value; sent as the body with "Content-Type: application/json". */
  json?: unknown;
  /** A raw body, used only when `json` is absent. */
  body?: BodyInit | null;
  headers?: HeadersInit;
  signal?: AbortSignal;
  /** Lets the request outlive the page (bodies up to 64 KiB); for a last save as the page goes away. */
  keepalive?: boolean;
  /**
   * Straight to the service, never through the desktop host's relay, which
   * carries whole bodies only: for streamed answers, large uploads and
   * requests the caller may cancel.
   */
  direct?: boolean;
  /** Told how much of the body has gone out; such a request goes straight to the service. */
  onUploadProgress?: UploadProgress;
}

export type UploadProgress = (sent: number, total: number) => void;

/** A failed answer from the service, carrying its status next to the message. */
export class ApiRequestError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
    this.name = 'ApiRequestError';
  }
}

export interface TransportDeps {
  settings: RuntimeSettings;
  fetch: typeof fetch;
  bridge: () => HostBridge | undefined;
  token: () => string;
  sleep: (ms: number) => Promise<void>;
  /** A fresh random idempotency key. */
  newKey: () => string;
  /** Like `fetch`, reporting the body's progress; without it such requests report none. */
  sendWithProgress?: (url: string, init: RequestInit, onProgress: UploadProgress) => Promise<Response>;
}

const HOST_RETRY_DELAY_MS = 350;
const IDEMPOTENCY_HEADER = 'Idempotency-Key';
// Repeating these cannot change anything on the service.
const SAFE_METHODS = new Set(['GET', 'HEAD']);
// Statuses whose answers cannot carry a body in a Response object.
const NULL_BODY_STATUSES = new Set([101, 204, 205, 304]);

interface RelayAnswer {
  status: number;
  body: string;
}

function isRelayAnswer(value: unknown): value is RelayAnswer {
  const answer = value as RelayAnswer | null;
  return !!answer && typeof answer === 'object' && typeof answer.status === 'number' && typeof answer.body === 'string';
}

function relayResponse(answer: unknown): Response {
  if (!isRelayAnswer(answer)) throw new Error('relay answer without status and body');
  const body = NULL_BODY_STATUSES.has(answer.status) ? null : answer.body;
  return new Response(body, { status: answer.status, headers: { 'Content-Type': 'application/json' } });
}

export function createTransport(deps: TransportDeps) {
  const { settings } = deps;

  // Any failure of the relay (no bridge, refusal, relay error, odd answer)
  // sends the request down the direct path instead.
  async function tryRelay(path: string, options: RequestOptions, token: string, key: string | null): Promise<Response | null> {
    const bridge = deps.bridge();
    if (!bridge) return null;
    try {
      const answer = await bridge.invoke('cloud_request', {
        request: {
          method: (options.method ?? 'GET').toUpperCase(),
          path,
          body: options.json === undefined ? null : JSON.stringify(options.json),
          authorization: token ? `Bearer ${token}` : '',
          idempotencyKey: key,
        },
      });
      return relayResponse(answer);
    } catch {
      return null;
    }
  }

  function direct(root: string, path: string, options: RequestOptions, token: string, key: string | null): Promise<Response> {
    const headers = new Headers();
    if (options.json !== undefined) headers.set('Content-Type', 'application/json');
    if (token) headers.set('Authorization', `Bearer ${token}`);
    if (key) headers.set(IDEMPOTENCY_HEADER, key);
    new Headers(options.headers).forEach((value, name) => headers.set(name, value));
    const init: RequestInit = {
      method: options.method ?? 'GET',
      headers,
      body: options.json !== undefined ? JSON.stringify(options.json) : options.body,
      signal: options.signal,
      keepalive: options.keepalive,
    };
    if (options.onUploadProgress && deps.sendWithProgress) return deps.sendWithProgress(root + path, init, options.onUploadProgress);
    return deps.fetch(root + path, init);
  }

  function cloudUnreachable(error: unknown): Error {
    return new Error(`无法连接云端服务 ${settings.REMOTE_BACKEND_ORIGIN}：${describeFailure(error)}`);
  }

  // A write may reach the service more than once: after a relay failure
  // (which can come after the request went out) and on the second direct
  // attempt (a network error says nothing about what was sent). Every
  // attempt of one call carries the same key, which the service honours by
  // answering a repeat with the first result, so a write is carried out once.
  function idempotencyKey(options: RequestOptions): string | null {
    if (SAFE_METHODS.has((options.method ?? 'GET').toUpperCase())) return null;
    return new Headers(options.headers).get(IDEMPOTENCY_HEADER) || deps.newKey();
  }

  async function apiFetch(path: string, options: RequestOptions = {}): Promise<Response> {
    // Read at every call so that a sign-out or a new sign-in applies at once.
    const token = deps.token();
    const key = idempotencyKey(options);
    // The relay carries JSON bodies only; a raw body would be dropped on the
    // way, so such a request goes straight to the direct path.
    const relayCanCarry = options.json !== undefined || options.body == null;
    if (settings.desktopRuntime && !settings.useLocalBackend && relayCanCarry && !options.direct && !options.onUploadProgress) {
      const relayed = await tryRelay(path, options, token, key);
      if (relayed) return relayed;
    }
    try {
      return await direct(settings.API_ROOT, path, options, token, key);
    } catch (first) {
      // The caller stopped the request itself: retrying would only delay telling it.
      if (options.signal?.aborted) throw first;
      const secondRoot =
        settings.API_ROOT !== settings.CLOUD_API_ROOT
          ? settings.CLOUD_API_ROOT
          : settings.isHostRuntime
            ? settings.API_ROOT
            : null;
      if (secondRoot === null) throw new Error(`无法连接服务：${describeFailure(first)}`);
      if (secondRoot === settings.API_ROOT) await deps.sleep(HOST_RETRY_DELAY_MS);
      try {
        return await direct(secondRoot, path, options, token, key);
      } catch (second) {
        if (options.signal?.aborted) throw second;
        throw cloudUnreachable(second);
      }
    }
  }

  async function apiRequest<T = any>(path: string, options: RequestOptions = {}): Promise<T> {
    const response = await apiFetch(path, options);
    const decoded = decodeBody(await response.text());
    if (!response.ok) throw new ApiRequestError(failureMessage(response.status, decoded), response.status);
    return decoded as T;
  }

  return { apiFetch, apiRequest };
}
