import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { borrowPicture, fittedSize } from './pictureSource';

test.each([
  ['a picture narrower than the limit keeps its size', [1024, 512, 2048], { width: 1024, height: 512 }],
  ['a wider one is scaled to the limit, proportions kept', [8192, 4096, 2048], { width: 2048, height: 1024 }],
  ['an odd height is rounded', [4000, 1999, 2048], { width: 2048, height: 1023 }],
])('%s', (_, [width, height, limit], expected) => {
  expect(fittedSize(width, height, limit)).toEqual(expected);
});

describe('sharing decoded pictures', () => {
  let fetched: string[];
  let closed: number;
  let revoked: string[];
  let failNext: boolean;

  beforeEach(() => {
    fetched = [];
    closed = 0;
    revoked = [];
    failNext = false;
    vi.stubGlobal('fetch', async (url: string) => {
      fetched.push(url);
      if (failNext) {
        failNext = false;
        return { ok: false, status: 404 };
      }
      return { ok: true, blob: async () => ({}) };
    });
    vi.stubGlobal('createImageBitmap', async () => ({ width: 4096, height: 2048, close: () => (closed += 1) }));
    vi.stubGlobal('document', {
      createElement: () => ({ getContext: () => ({ drawImage() {} }), toBlob: (done: (blob: object) => void) => done({}) }),
    });
    let stills = 0;
    vi.stubGlobal('URL', Object.assign(class extends URL {}, { createObjectURL: () => `blob:still-${(stills += 1)}`, revokeObjectURL: (url: string) => revoked.push(url) }));
  });
  afterEach(() => vi.unstubAllGlobals());

  test('viewers of one address share one decode, released with the last of them', async () => {
    const first = borrowPicture('/media/a.png', 'inline');
    const second = borrowPicture('/media/a.png', 'inline');
    const [a, b] = await Promise.all([first.picture, second.picture]);
    expect(a).toBe(b);
    expect(fetched).toEqual(['/media/a.png']);
    // The full-size decode is closed once the texture and the still are made.
    expect(closed).toBe(1);

    first.release();
    first.release();
    await Promise.resolve();
    expect([closed, revoked]).toEqual([1, []]);
    second.release();
    await vi.waitFor(() => expect(revoked).toEqual([a.still]));
    expect(closed).toBe(2);

    // Borrowed again after that: decoded anew.
    await borrowPicture('/media/a.png', 'inline').picture;
    expect(fetched).toHaveLength(2);
  });

  test('a failed load is not kept: the next viewer tries again', async () => {
    failNext = true;
    const failed = borrowPicture('/media/b.png', 'inline');
    await expect(failed.picture).rejects.toThrow('HTTP 404');
    const retried = borrowPicture('/media/b.png', 'inline');
    await expect(retried.picture).resolves.toMatchObject({ still: expect.stringMatching(/^blob:/) });
    expect(fetched).toEqual(['/media/b.png', '/media/b.png']);
    failed.release();
    retried.release();
  });
});
