import { describe, expect, test } from 'vitest';
import { resolveMediaUrlIn } from './media';

const host = { desktopRuntime: true, BACKEND_ORIGIN: 'https://cloud.example.com', pageProtocol: 'tovani:' };
const web = { desktopRuntime: false, BACKEND_ORIGIN: 'https://cloud.example.com', pageProtocol: 'https:' };

describe('resolveMediaUrl', () => {
  test.each([
    [undefined, ''],
    [null, ''],
    ['   ', ''],
    ['  /media/a.png  ', 'https://cloud.example.com/media/a.png', '/media/a.png'],
    ['/assets/p1/v.mp4', 'https://cloud.example.com/assets/p1/v.mp4', '/assets/p1/v.mp4'],
    ['HTTPS://CDN.EXAMPLE.COM/A.PNG', 'HTTPS://CDN.EXAMPLE.COM/A.PNG'],
    ['data:image/png;base64,AAA', 'data:image/png;base64,AAA'],
    ['blob:https://x/1', 'blob:https://x/1'],
    ['asset://localhost/a.png', 'asset://localhost/a.png'],
    ['file:///tmp/a.png', 'file:///tmp/a.png'],
    ['tovani://app/a.png', 'tovani://app/a.png'],
    ['//cdn.example.com/a.png', 'tovani://cdn.example.com/a.png', 'https://cdn.example.com/a.png'],
    ['a.png', 'a.png'],
    ['/mediafile.png', '/mediafile.png'],
  ])('%j', (value, inHost, onTheWeb = inHost) => {
    expect(resolveMediaUrlIn(host, value)).toBe(inHost);
    expect(resolveMediaUrlIn(web, value)).toBe(onTheWeb);
  });
});
