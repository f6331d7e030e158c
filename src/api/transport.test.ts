import { describe, expect, test, vi } from 'vitest';
import type { HostBridge } from './bridge';
import { runtimeSettings } from './runtime';
import { createTransport } from './transport';

const CLOUD = 'https://cloud.example.com';

type Where = 'host' | 'host-local' | 'web' | 'file';

const places: Record<Where, { protocol: string; search: string; bridge: boolean }> = {
  host: { protocol: 'tovani:', search: '', bridge: true },
  'host-local': { protocol: 'tovani:', search: '?backend=local', bridge: true },
  web: { protocol: 'http:', search: '', bridge: false },
  file: { protocol: 'file:', search: '', bridge: false },
};

interface Setup {
  where: Where;
  relay?: (name: string, args: any) => Promise<unknown>;
  fetch?: (url: string, init: RequestInit) => Promise<Response>;
  token?: string;
  sendWithProgress?: (url: string, init: RequestInit, onProgress: (sent: number, total: number) => void) => Promise<Response>;
}

function setup({ where, relay, fetch, token = 'tok', sendWithProgress }: Setup) {
  const place = places[where];
  const bridge = { invoke: vi.fn<HostBridge['invoke']>(relay ?? (() => Promise.reject(new Error('unknown command')))) };
  const networkDown = (): Promise<Response> => Promise.reject(new TypeError('Failed to fetch'));
  const fakeFetch = vi.fn(fetch ?? networkDown);
  const sleep = vi.fn(() => Promise.resolve());
  let currentToken = token;
  let keys = 0;
  const transport = createTransport({
    settings: runtimeSettings({ remoteOrigin: CLOUD, location: place, hasHostBridge: place.bridge, developmentSwitch: false }),
    fetch: fakeFetch as unknown as typeof globalThis.fetch,
    bridge: () => (place.bridge ? bridge : undefined),
    token: () => currentToken,
    sleep,
    newKey: () => `key-${++keys}`,
    sendWithProgress,
  });
  return { ...transport, bridge, fetch: fakeFetch, sleep, setToken: (next: string) => (currentToken = next) };
}

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
const urls = (fetch: ReturnType<typeof vi.fn>) => fetch.mock.calls.map((call) => call[0]);
const headersOf = (fetch: ReturnType<typeof vi.fn>, call = 0) => Object.fromEntries(new Headers(fetch.mock.calls[call][1].headers));

describe('relay inside the host', () => {
  test('sends the request through cloud_request and makes no direct request', async () => {
    const t = setup({ where: 'host', relay: async () => ({ status: 201, body: '{"id":"p1"}' }) });
    await expect(t.apiRequest('/projects', { method: 'post', json: { name: '深海' }, headers: { 'X-Extra': '1' } })).resolves.toEqual({ id: 'p1' });
    expect(t.bridge.invoke).toHaveBeenCalledWith('cloud_request', {
      request: { method: 'POST', path: '/projects', body: '{"name":"深海"}', authorization: 'Bearer tok', idempotencyKey: 'key-1' },
    });
    expect(t.fetch).not.toHaveBeenCalled();
  });

  test('without a token the relay gets an empty authorization and a GET gets a null body', async () => {
    const t = setup({ where: 'host', token: '', relay: async () => ({ status: 200, body: '{}' }) });
    await t.apiRequest('/health');
    expect(t.bridge.invoke).toHaveBeenCalledWith('cloud_request', {
      request: { method: 'GET', path: '/health', body: null, authorization: '', idempotencyKey: null },
    });
  });

  test('a relayed 401 fails with the service message and is not retried directly', async () => {
    const t = setup({ where: 'host', relay: async () => ({ status: 401, body: '{"error":{"message":"请先登录"}}' }) });
    await expect(t.apiRequest('/auth/me')).rejects.toMatchObject({ message: '请先登录', status: 401 });
    expect(t.fetch).not.toHaveBeenCalled();
  });

  test('a relayed answer without a body status (204) still comes back as a response', async () => {
    const t = setup({ where: 'host', relay: async () => ({ status: 204, body: '' }) });
    const response = await t.apiFetch('/auth/logout', { method: 'POST' });
    expect(response.status).toBe(204);
  });

  test.each([
    ['a refused command', () => Promise.reject(new Error('unknown command'))],
    ['an answer without a status', () => Promise.resolve({ body: '{}' })],
    ['an answer that is not an object', () => Promise.resolve('oops')],
    ['an impossible status', () => Promise.resolve({ status: 42, body: '' })],
  ])('%s falls back to the direct request', async (_, relay) => {
    const t = setup({ where: 'host', relay, fetch: async () => json(200, { ok: true }) });
    await expect(t.apiRequest('/health')).resolves.toEqual({ ok: true });
    expect(urls(t.fetch)).toEqual([`${CLOUD}/api/health`]);
  });

  test('with the relay and the network down: two direct attempts 350 ms apart, then the cloud message', async () => {
    const t = setup({ where: 'host' });
    await expect(t.apiRequest('/health')).rejects.toThrow(`无法连接云端服务 ${CLOUD}：Failed to fetch`);
    expect(urls(t.fetch)).toEqual([`${CLOUD}/api/health`, `${CLOUD}/api/health`]);
    expect(t.sleep.mock.calls).toEqual([[350]]);
  });

  test('a raw body, which the relay cannot carry, goes straight to the direct path', async () => {
    const t = setup({ where: 'host', relay: async () => ({ status: 200, body: '{}' }), fetch: async () => json(200, {}) });
    await t.apiFetch('/assets', { method: 'POST', body: 'raw bytes' });
    expect(t.bridge.invoke).not.toHaveBeenCalled();
    expect(t.fetch.mock.calls[0][1].body).toBe('raw bytes');
  });

  test('with backend=local the relay is skipped and the cloud is tried once after the local service', async () => {
    const t = setup({ where: 'host-local' });
    await expect(t.apiFetch('/health')).rejects.toThrow(`无法连接云端服务 ${CLOUD}：Failed to fetch`);
    expect(t.bridge.invoke).not.toHaveBeenCalled();
    expect(urls(t.fetch)).toEqual(['http://127.0.0.1:3210/api/health', `${CLOUD}/api/health`]);
    expect(t.sleep).not.toHaveBeenCalled();
  });
});

describe('a request that may already have been carried out', () => {
  const answerLost = () => Promise.reject(new Error('读取云端响应失败：Operation timed out after 1200000 milliseconds'));
  const keyOf = (init: RequestInit) => new Headers(init.headers).get('Idempotency-Key');

  test('a read whose relayed answer was lost is simply fetched again, without a key', async () => {
    const t = setup({ where: 'host', relay: answerLost, fetch: async () => json(200, { data: [] }) });
    await expect(t.apiRequest('/projects')).resolves.toEqual({ data: [] });
    expect(t.bridge.invoke.mock.calls[0][1]).toMatchObject({ request: { idempotencyKey: null } });
    expect(keyOf(t.fetch.mock.calls[0][1])).toBeNull();
  });

  test.each(['POST', 'PUT', 'DELETE'])('a %s goes out again only with the key the relay carried', async (method) => {
    const t = setup({ where: 'host', relay: answerLost, fetch: async () => json(200, { id: 'p1' }) });
    await t.apiRequest('/projects/p1', { method, json: { name: '深海' } });
    const relayedKey = (t.bridge.invoke.mock.calls[0][1] as any).request.idempotencyKey;
    expect(relayedKey).toBe('key-1');
    expect(keyOf(t.fetch.mock.calls[0][1])).toBe(relayedKey);
  });

  test('both direct attempts of one write carry the same key; the next write has its own', async () => {
    const t = setup({ where: 'host' });
    await expect(t.apiFetch('/projects', { method: 'POST', json: {} })).rejects.toThrow('无法连接云端服务');
    await expect(t.apiFetch('/projects', { method: 'POST', json: {} })).rejects.toThrow('无法连接云端服务');
    expect(t.fetch.mock.calls.map((call) => keyOf(call[1]))).toEqual(['key-1', 'key-1', 'key-2', 'key-2']);
  });

  test("a caller's own key is the one sent", async () => {
    const t = setup({ where: 'host', relay: answerLost, fetch: async () => json(200, {}) });
    await t.apiFetch('/assets', { method: 'POST', json: {}, headers: { 'Idempotency-Key': 'upload-7' } });
    expect(t.bridge.invoke.mock.calls[0][1]).toMatchObject({ request: { idempotencyKey: 'upload-7' } });
    expect(keyOf(t.fetch.mock.calls[0][1])).toBe('upload-7');
  });
});

describe('the direct option', () => {
  test('inside the host it skips the relay and keeps the direct fallback', async () => {
    const t = setup({ where: 'host', relay: async () => ({ status: 200, body: '{}' }) });
    await expect(t.apiFetch('/ai/text/stream', { method: 'POST', json: {}, direct: true })).rejects.toThrow(
      `无法连接云端服务 ${CLOUD}：Failed to fetch`,
    );
    expect(t.bridge.invoke).not.toHaveBeenCalled();
    expect(urls(t.fetch)).toEqual([`${CLOUD}/api/ai/text/stream`, `${CLOUD}/api/ai/text/stream`]);
    expect(t.sleep.mock.calls).toEqual([[350]]);
  });

  test('its answer comes back as the streamed response itself', async () => {
    const streamed = new Response('data: {"text":"你"}\n', { status: 200 });
    const t = setup({ where: 'host', relay: async () => ({ status: 200, body: '{}' }), fetch: async () => streamed });
    await expect(t.apiFetch('/ai/text/stream', { method: 'POST', json: {}, direct: true })).resolves.toBe(streamed);
  });
});

describe('uploads with progress', () => {
  test('inside the host they go straight to the service through the progress sender, which reports what went out', async () => {
    const seen: number[][] = [];
    const t = setup({
      where: 'host',
      relay: async () => ({ status: 200, body: '{}' }),
      sendWithProgress: async (_url, _init, onProgress) => {
        onProgress(50, 100);
        onProgress(100, 100);
        return json(201, { url: '/media/a.mp4' });
      },
    });
    const body = new Blob(['{}']);
    await expect(
      t.apiRequest('/assets', { method: 'POST', body, headers: { 'Content-Type': 'application/json' }, onUploadProgress: (sent, total) => seen.push([sent, total]) }),
    ).resolves.toEqual({ url: '/media/a.mp4' });
    expect(seen).toEqual([[50, 100], [100, 100]]);
    expect(t.bridge.invoke).not.toHaveBeenCalled();
    expect(t.fetch).not.toHaveBeenCalled();
  });
});

describe('direct requests', () => {
  test('served over http: a failing own /api is followed by one try at the cloud', async () => {
    const t = setup({
      where: 'web',
      fetch: async (url) => (url.startsWith('/api') ? Promise.reject(new TypeError('Failed to fetch')) : json(200, { up: true })),
    });
    await expect(t.apiRequest('/health')).resolves.toEqual({ up: true });
    expect(urls(t.fetch)).toEqual(['/api/health', `${CLOUD}/api/health`]);
  });

  test('served over http: when the cloud fails too the second failure is named', async () => {
    let attempt = 0;
    const t = setup({ where: 'web', fetch: async () => Promise.reject(new TypeError(`failure ${++attempt}`)) });
    await expect(t.apiFetch('/health')).rejects.toThrow(`无法连接云端服务 ${CLOUD}：failure 2`);
  });

  test('another scheme without the bridge fails after one attempt with the plain message', async () => {
    const t = setup({ where: 'file' });
    await expect(t.apiFetch('/health')).rejects.toThrow('无法连接服务：Failed to fetch');
    expect(t.fetch).toHaveBeenCalledTimes(1);
  });

  test('headers: JSON type, token and key, caller headers override them; no token means no Authorization', async () => {
    const t = setup({ where: 'web', fetch: async () => json(200, {}) });
    await t.apiFetch('/projects', { method: 'POST', json: [1], headers: { 'Content-Type': 'text/plain', 'X-Trace': 'a' } });
    expect(headersOf(t.fetch)).toEqual({ 'content-type': 'text/plain', authorization: 'Bearer tok', 'idempotency-key': 'key-1', 'x-trace': 'a' });
    expect(t.fetch.mock.calls[0][1].body).toBe('[1]');

    t.setToken('');
    await t.apiFetch('/auth/login', { method: 'POST', body: 'raw' });
    expect(headersOf(t.fetch, 1)).toEqual({ 'idempotency-key': 'key-2' });
    expect(t.fetch.mock.calls[1][1].body).toBe('raw');

    await t.apiFetch('/projects');
    expect(headersOf(t.fetch, 2)).toEqual({});
  });

  test('a JSON null body is sent, not dropped', async () => {
    const t = setup({ where: 'web', fetch: async () => json(200, {}) });
    await t.apiFetch('/projects/import', { method: 'POST', json: null });
    expect(t.fetch.mock.calls[0][1].body).toBe('null');
  });

  test('a request the caller cancelled fails at once without a second attempt', async () => {
    const controller = new AbortController();
    controller.abort();
    const abort = new DOMException('aborted', 'AbortError');
    const t = setup({ where: 'host', fetch: () => Promise.reject(abort) });
    await expect(t.apiFetch('/ai/text/stream', { signal: controller.signal })).rejects.toBe(abort);
    expect(t.fetch).toHaveBeenCalledTimes(1);
    expect(t.sleep).not.toHaveBeenCalled();
  });
});

describe('apiRequest', () => {
  test.each([
    [500, '{"error":{"message":"数据库忙"}}', '数据库忙'],
    [500, '{"message":"只有顶层消息"}', '只有顶层消息'],
    [500, '<html><body>Internal Server Error</body></html>', '请求失败 500'],
    [404, '', '请求失败 404'],
  ])('status %i with %j fails with %j', async (status, body, message) => {
    const t = setup({ where: 'web', fetch: async () => new Response(body, { status }) });
    await expect(t.apiRequest('/x')).rejects.toThrow(message);
  });

  test.each([
    ['', {}],
    ['not json', {}],
    ['{"data":[]}', { data: [] }],
  ])('a success body %j reads as %j', async (body, value) => {
    const t = setup({ where: 'web', fetch: async () => new Response(body, { status: 200 }) });
    await expect(t.apiRequest('/x')).resolves.toEqual(value);
  });
});
