import { describe, expect, test } from 'vitest';
import { compareVersions } from './versions';

describe('compareVersions', () => {
  test.each([
    ['0.10.0', '0.9.9', 1],
    ['0.9.9', '0.10.0', -1],
    ['1.0', '1.0.0', 0],
    ['v1.2.0', '1.2.0', 0],
    ['V2', '1.9', 1],
    ['1.2.0-beta', '1.2.0', 0],
    ['1.2.0+build.7', '1.2.0', 0],
    ['1.2.1-rc.1', '1.2.0', 1],
    ['0.2.1', '0.2.0', 1],
    ['0.2.0', '0.2.0', 0],
    ['1.x.3', '1.0.3', 0],
    ['1.2a', '1.2', 0],
    ['', '0', 0],
  ])('%s against %s', (left, right, sign) => {
    expect(Math.sign(compareVersions(left, right))).toBe(sign);
  });

  test('returns the difference of the first unequal pair', () => {
    expect(compareVersions('3.7.1', '3.2.9')).toBe(5);
  });
});
