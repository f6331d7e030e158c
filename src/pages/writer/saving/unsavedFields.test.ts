import { describe, expect, it } from 'vitest';
import type { Chapter } from '../../../types';
import { mergeFields, overlayUnsaved, readUnsaved } from './unsavedFields';

describe('merging chapter saves', () => {
  it.each([
    ['a title then text go out together', { title: '新题' }, { content: '正文' }, { title: '新题', content: '正文' }],
    ['the later text replaces the earlier', { content: '旧' }, { content: '新' }, { content: '新' }],
    ['a failed save goes back under newer typing', { title: '失败的题', content: '失败的文' }, { content: '更新的文' }, { title: '失败的题', content: '更新的文' }],
    ['nothing earlier', null, { sortOrder: 20 }, { sortOrder: 20 }],
  ])('%s', (_case, earlier, later, merged) => {
    expect(mergeFields(earlier, later)).toEqual(merged);
  });
});

describe('a reload with unsaved changes', () => {
  const listed: Chapter[] = [
    { id: 'a', title: '服务上的题', content: '服务上的文', sortOrder: 10 },
    { id: 'b', title: '乙', content: '乙文', sortOrder: 20 },
  ];

  it('keeps what was typed and takes the rest from the service', () => {
    const shown = overlayUnsaved(listed, new Map([['a', { content: '刚打的字' }]]));
    expect(shown[0]).toEqual({ id: 'a', title: '服务上的题', content: '刚打的字', sortOrder: 10 });
    expect(shown[1]).toBe(listed[1]);
  });

  it('reads stored changes and drops anything malformed', () => {
    const raw = JSON.stringify({ a: { content: '文', sortOrder: 3, other: 1 }, b: { title: 5 }, c: null, d: { sortOrder: 'x' } });
    expect(readUnsaved(raw)).toEqual({ a: { content: '文', sortOrder: 3 } });
    expect(readUnsaved('not json')).toEqual({});
    expect(readUnsaved(null)).toEqual({});
  });
});
