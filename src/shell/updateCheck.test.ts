import { describe, expect, test, vi } from 'vitest';
import { APP_VERSION, checkForUpdate, dismissalKey } from './updateCheck';

// Versions around the application's own, whatever it is at the time.
const [major, minor, patch] = APP_VERSION.split('.').map(Number);
const NEXT_PATCH = `${major}.${minor}.${patch + 1}`;
const NEXT_MINOR = `${major}.${minor + 1}.0`;
const NEXT_MINOR_PATCH = `${major}.${minor + 1}.1`;
// For 0.2 this is 0.10: newer only when compared as numbers, not as text.
const LONGER_MINOR = `v${major}.${minor + 8}.0`;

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
    const { fetch, result } = check(manifest({ version: NEXT_MINOR, downloadUrl: 'https://d/x' }));
    await expect(result).resolves.toMatchObject({ version: NEXT_MINOR, downloadUrl: 'https://d/x', notes: [] });
    expect(fetch).toHaveBeenCalledWith(`${URL}?t=1700000000000`, { cache: 'no-store' });
  });

  test.each([
    ['the same version', { version: APP_VERSION, downloadUrl: 'https://d' }, null],
    ['a patch release', { version: NEXT_PATCH, downloadUrl: 'https://d' }, NEXT_PATCH],
    ['a two-digit minor', { version: LONGER_MINOR, downloadUrl: 'https://d' }, LONGER_MINOR],
    ['an older version', { version: '0.0.0', downloadUrl: 'https://d' }, null],
    ['no download address', { version: NEXT_MINOR, downloadUrl: '' }, null],
    ['no version', { downloadUrl: 'https://d' }, null],
    ['JSON null', null, null],
  ])('%s', async (_, body, offered) => {
    const found = await check(manifest(body)).result;
    expect(found?.version ?? null).toBe(offered);
  });

  test('keeps only text notes', async () => {
    const found = await check(manifest({ version: NEXT_MINOR, downloadUrl: 'https://d', notes: ['快', 3, '稳'] })).result;
    expect(found?.notes).toEqual(['快', '稳']);
  });

  test('a dismissed version stays away; a newer one is offered again', async () => {
    await expect(check(manifest({ version: NEXT_MINOR, downloadUrl: 'https://d' }), { dismissed: [NEXT_MINOR] }).result).resolves.toBeNull();
    await expect(check(manifest({ version: NEXT_MINOR_PATCH, downloadUrl: 'https://d' }), { dismissed: [NEXT_MINOR] }).result).resolves.toMatchObject({ version: NEXT_MINOR_PATCH });
    expect(dismissalKey(NEXT_MINOR)).toBe(`tovani-update-dismissed:${APP_VERSION}:${NEXT_MINOR}`);
  });

  test.each([
    ['an error status', manifest({ version: '9.0.0', downloadUrl: 'https://d' }, 404)],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['a body that is not JSON', () => Promise.resolve(new Response('<html>', { status: 200 }))],
  ])('%s ends the check silently', async (_, answer) => {
    await expect(check(answer).result).resolves.toBeNull();
  });

  test('a user who signed out meanwhile gets no banner', async () => {
    await expect(check(manifest({ version: NEXT_MINOR, downloadUrl: 'https://d' }), { stillWanted: false }).result).resolves.toBeNull();
  });
});
