import { describe, expect, test } from 'vitest';
import { formatDateTime } from './dateTime';

describe('date and time display', () => {
  test.each([
    // Built from parts so that the test holds in any time zone; the shape is zh-CN's.
    ['a service time', '2026-12-15T08:53:14Z', /^2026\/12\/1[45] \d{2}:\d{2}:14$/],
    ['text that is no time stays as sent', '昨天', /^昨天$/],
    ['nothing', undefined, /^$/],
  ])('%s', (_, value, shape) => {
    expect(formatDateTime(value)).toMatch(shape);
  });
});
