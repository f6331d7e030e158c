import { describe, expect, test, vi } from 'vitest';
import { extractMediaUrls } from './mediaUrls';

// The transport's resolution rule is its own; a recognisable stand-in shows
// where it is applied.
vi.mock('../api', () => ({
  resolveMediaUrl: (value: string) => (value.startsWith('/media/') ? `http://service${value}` : value),
}));

const nested = (depth: number, leaf: unknown): unknown => (depth === 0 ? leaf : { data: nested(depth - 1, leaf) });

describe('extractMediaUrls', () => {
  test.each<[string, unknown, string[]]>([
    ['raw base64 under b64_json', { data: [{ b64_json: 'iVBORw0KGgo=' }] }, ['data:image/png;base64,iVBORw0KGgo=']],
    ['raw base64 directly under data', { data: 'AAAA' }, ['data:image/png;base64,AAAA']],
    ['base64 key names without regard to case', { output: { base64: ' QUJD ' } }, ['data:image/png;base64,QUJD']],
    ['an address under a base64 key stays an address', { b64_json: 'https://cdn/x.png' }, ['https://cdn/x.png']],
    ['the same address twice is listed once', { url: 'https://a/1.png', result: { url: 'https://a/1.png' } }, ['https://a/1.png']],
    ['service paths are resolved', { result: { video_url: ' /media/v.mp4 ' } }, ['http://service/media/v.mp4']],
    ['other same-origin paths are kept', { content: ['/files/a.png'] }, ['/files/a.png']],
    ['plain words are dropped', { content: '生成完成', result: 'ok', url: 'a.png' }, []],
    ['other members are ignored', { preview: 'https://a/p.png', meta: { url: 'https://a/m.png' } }, []],
    ['numbers, booleans and null are ignored', { url: 3, data: [true, null], result: null }, []],
    ['capital schemes are kept', { url: 'HTTPS://A/B.PNG' }, ['HTTPS://A/B.PNG']],
    ['a value five levels deep is found', nested(4, { url: 'https://a/deep.png' }), ['https://a/deep.png']],
    ['a value six levels deep is not', nested(5, { url: 'https://a/deep.png' }), []],
    ['a top-level text is offered', ' https://a/t.png ', ['https://a/t.png']],
  ])('%s', (_name, value, expected) => {
    expect(extractMediaUrls(value)).toEqual(expected);
  });

  test('order of discovery: own address members first in their order, then nested members in theirs', () => {
    const answer = {
      result: { url: 'https://a/result.png' },
      data: [{ url: 'https://a/data-1.png' }, { image_url: 'https://a/data-2.png' }],
      videoUrl: 'https://a/video.mp4',
      url: 'https://a/top.png',
      images: ['https://a/images.png'],
    };
    expect(extractMediaUrls(answer)).toEqual([
      'https://a/top.png',
      'https://a/video.mp4',
      'https://a/data-1.png',
      'https://a/data-2.png',
      'https://a/images.png',
      'https://a/result.png',
    ]);
  });

  test('list elements inherit the key of their list', () => {
    expect(extractMediaUrls({ images: ['QUJD'], data: ['QUJD'] })).toEqual(['data:image/png;base64,QUJD']);
  });
});
