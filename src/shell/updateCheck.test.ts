import { describe, expect, test, vi } from 'vitest';
import { checkForUpdate, dismissalKey } from './updateCheck';

const URL = 'https://updates.example.com/updates/latest.json';

function check(answer: () => Promise<Response>, options: { dismissed?: string[]; stillWanted?: boolean } = {}) {
  const fetch = vi.fn(answer);
  const stored = new Set((options.dismissed ?? []).map(dismissalKey));
  const result = checkForUpdate({
    manifestUrl: URL,
    fetch: fetch as unknown as typeof globalThis.fetch,
    storage: { getItem: (key) => (stored.has(key) ? '1' : null) },
    now: () => 1700000000000,
    stillWanted: () => options.stillWanted ?? true,
  });
  return { fetch, result };
}

const manifest = (body: unknown, status = 200) => () => Promise.resolve(new Response(JSON.stringify(body), { status }));

describe('update check', () => {
  test('asks for the manifest with a time stamp, bypassing caches', async () => {
    const { fetch, result } = check(manifest({ version: '0.3.0', downloadUrl: 'https://d/x' }));
    await expect(result).resolves.toMatchObject({ version: '0.3.0', downloadUrl: 'https://d/x', notes: [] });
    expect(fetch).toHaveBeenCalledWith(`${URL}?t=1700000000000`, { cache: 'no-store' });
  });

  test.each([
    ['the same version', { version: '0.2.0', downloadUrl: 'https://d' }, null],
    ['a patch release', { version: '0.2.1', downloadUrl: 'https://d' }, '0.2.1'],
    ['a two-digit minor', { version: 'v0.10.0', downloadUrl: 'https://d' }, 'v0.10.0'],
    ['an older version', { version: '0.1.9', downloadUrl: 'https://d' }, null],
    ['no download address', { version: '0.3.0', downloadUrl: '' }, null],
    ['no version', { downloadUrl: 'https://d' }, null],
    ['JSON null', null, null],
  ])('%s', async (_, body, offered) => {
    const found = await check(manifest(body)).result;
    expect(found?.version ?? null).toBe(offered);
  });

  test('keeps only text notes', async () => {
    const found = await check(manifest({ version: '0.3.0', downloadUrl: 'https://d', notes: ['快', 3, '稳'] })).result;
    expect(found?.notes).toEqual(['快', '稳']);
  });

  test('a dismissed version stays away; a newer one is offered again', async () => {
    await expect(check(manifest({ version: '0.3.0', downloadUrl: 'https://d' }), { dismissed: ['0.3.0'] }).result).resolves.toBeNull();
    await expect(check(manifest({ version: '0.3.1', downloadUrl: 'https://d' }), { dismissed: ['0.3.0'] }).result).resolves.toMatchObject({ version: '0.3.1' });
    expect(dismissalKey('0.3.0')).toBe('tovani-update-dismissed:0.2.0:0.3.0');
  });

  test.each([
    ['an error status', manifest({ version: '9.0.0', downloadUrl: 'https://d' }, 404)],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['a body that is not JSON', () => Promise.resolve(new Response('<html>', { status: 200 }))],
  ])('%s ends the check silently', async (_, answer) => {
    await expect(check(answer).result).resolves.toBeNull();
  });

  test('a user who signed out meanwhile gets no banner', async () => {
    await expect(check(manifest({ version: '0.3.0', downloadUrl: 'https://d' }), { stillWanted: false }).result).resolves.toBeNull();
  });
});
