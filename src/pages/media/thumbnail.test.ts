import { describe, expect, test } from 'vitest';
import { thumbnailSize } from './thumbnail';

describe('thumbnailSize', () => {
  test.each([
    { case: 'wide picture is bound by the width', natural: [1792, 1024], size: [360, 206] },
    { case: 'tall picture is bound by the height', natural: [1024, 1792], size: [137, 240] },
    { case: 'square picture', natural: [1024, 1024], size: [240, 240] },
    { case: 'exactly the box', natural: [360, 240], size: [360, 240] },
    { case: 'a small picture is never enlarged', natural: [200, 100], size: [200, 100] },
    { case: 'a sliver keeps at least one pixel', natural: [10000, 3], size: [360, 1] },
  ])('$case', ({ natural, size }) => {
    const { width, height } = thumbnailSize(natural[0], natural[1]);
    expect([width, height]).toEqual(size);
    expect(width).toBeLessThanOrEqual(360);
    expect(height).toBeLessThanOrEqual(240);
  });
});
