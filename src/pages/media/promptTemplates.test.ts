import { describe, expect, test } from 'vitest';
import {
  builtInMediaPromptTemplates,
  mediaPromptStorageKey,
  readMediaPromptTemplates,
  templateContent,
  templateName,
  withNewTemplate,
  writeMediaPromptTemplates,
  type MediaPromptTemplate,
  type TemplateStorage,
} from './promptTemplates';

function memoryStorage(initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  const storage: TemplateStorage = {
    getItem: (key) => values.get(key) ?? null,
    setItem: (key, value) => void values.set(key, value),
  };
  return { storage, values };
}

const own = (index: number): MediaPromptTemplate => ({
  id: `own-${index}`,
  name: `模板 ${index}`,
  prompt: `提示词 ${index}`,
  negativePrompt: '',
  preset: '电影感漫剧',
  createdAt: '2024-05-01T10:00:00.000Z',
});

const ids = (list: MediaPromptTemplate[]) => list.map((template) => template.id);
const imageBuiltIns = ['builtin-image-character', 'builtin-image-scene'];
const imageKey = mediaPromptStorageKey('image', 'u1');

describe('template storage key', () => {
  test.each([
    { kind: 'image', user: 'u1', key: 'tovani-media-prompt-templates-v2:u1:image' },
    { kind: 'video', user: 'u1', key: 'tovani-media-prompt-templates-v2:u1:video' },
    { kind: 'image', user: undefined, key: 'tovani-media-prompt-templates-v2:anonymous:image' },
  ] as const)('$kind for $user', ({ kind, user, key }) => {
    expect(mediaPromptStorageKey(kind, user)).toBe(key);
  });
});

describe('readMediaPromptTemplates', () => {
  test.each([
    { case: 'nothing stored', stored: undefined },
    { case: 'not JSON', stored: '[{' },
    { case: 'JSON that is not an array', stored: '{"id":"own-1"}' },
    { case: 'JSON null', stored: 'null' },
  ])('$case gives the two built-ins alone', ({ stored }) => {
    const { storage } = memoryStorage(stored === undefined ? {} : { [imageKey]: stored });
    expect(ids(readMediaPromptTemplates('image', 'u1', storage))).toEqual(imageBuiltIns);
  });

  test('own templates come first, then the built-ins of the kind, 24 at most', () => {
    const two = memoryStorage({ [imageKey]: JSON.stringify([own(1), own(2)]) });
    expect(ids(readMediaPromptTemplates('image', 'u1', two.storage))).toEqual(['own-1', 'own-2', ...imageBuiltIns]);

    const stored23 = Array.from({ length: 23 }, (_, index) => own(index));
    const full = memoryStorage({ [imageKey]: JSON.stringify(stored23) });
    expect(ids(readMediaPromptTemplates('image', 'u1', full.storage)).slice(-2)).toEqual(['own-22', 'builtin-image-character']);

    const stored24 = Array.from({ length: 24 }, (_, index) => own(index));
    const crowded = memoryStorage({ [imageKey]: JSON.stringify(stored24) });
    const list = readMediaPromptTemplates('image', 'u1', crowded.storage);
    expect(list).toHaveLength(24);
    expect(ids(list).some((id) => id.startsWith('builtin-'))).toBe(false);
  });

  test('entries that are no template records are skipped instead of breaking the page', () => {
    const { storage } = memoryStorage({ [imageKey]: JSON.stringify([null, 'text', 7, { name: 'no id' }, own(1)]) });
    expect(ids(readMediaPromptTemplates('image', 'u1', storage))).toEqual(['own-1', ...imageBuiltIns]);
  });

  test('a storage that cannot be read falls back to the built-ins', () => {
    const storage: TemplateStorage = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {},
    };
    expect(ids(readMediaPromptTemplates('video', 'u1', storage))).toEqual(['builtin-video-shot', 'builtin-video-dialogue']);
  });

  test('users and kinds keep separate libraries', () => {
    const { storage } = memoryStorage();
    writeMediaPromptTemplates('image', [own(1)], 'u1', storage);
    expect(ids(readMediaPromptTemplates('image', 'u2', storage))).toEqual(imageBuiltIns);
    expect(ids(readMediaPromptTemplates('image', undefined, storage))).toEqual(imageBuiltIns);
    expect(ids(readMediaPromptTemplates('video', 'u1', storage))).toEqual(['builtin-video-shot', 'builtin-video-dialogue']);
    expect(ids(readMediaPromptTemplates('image', 'u1', storage))).toEqual(['own-1', ...imageBuiltIns]);
  });
});

describe('writeMediaPromptTemplates', () => {
  test('writes the own templates only, in list order', () => {
    const { storage, values } = memoryStorage();
    writeMediaPromptTemplates('image', [own(2), ...builtInMediaPromptTemplates.image, own(1)], 'u1', storage);
    expect(ids(JSON.parse(values.get(imageKey)!))).toEqual(['own-2', 'own-1']);
  });

  test('a list of built-ins alone replaces an unreadable value by an empty array', () => {
    const { storage, values } = memoryStorage({ [imageKey]: 'not json' });
    writeMediaPromptTemplates('image', readMediaPromptTemplates('image', 'u1', storage), 'u1', storage);
    expect(values.get(imageKey)).toBe('[]');
  });

  test('a refused write is swallowed', () => {
    const storage: TemplateStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
    };
    expect(() => writeMediaPromptTemplates('image', [own(1)], 'u1', storage)).not.toThrow();
  });
});

describe('saving templates', () => {
  test('with 24 stored, a 25th pushes out the oldest and no built-in returns', () => {
    const stored = Array.from({ length: 24 }, (_, index) => own(index));
    const { storage } = memoryStorage({ [imageKey]: JSON.stringify(stored) });
    const saved = withNewTemplate(readMediaPromptTemplates('image', 'u1', storage), own(99));
    writeMediaPromptTemplates('image', saved, 'u1', storage);

    const reread = ids(readMediaPromptTemplates('image', 'u1', storage));
    expect(reread).toHaveLength(24);
    expect(reread[0]).toBe('own-99');
    expect(reread).not.toContain('own-23');
    expect(reread).toContain('own-22');
  });

  test.each([
    { typed: '  夜景 ', kind: 'image', length: 5, name: '夜景' },
    { typed: '   ', kind: 'image', length: 2, name: '图片模板 3' },
    { typed: '', kind: 'video', length: 0, name: '视频模板 1' },
  ] as const)('name "$typed" on the $kind page with $length templates is "$name"', ({ typed, kind, length, name }) => {
    expect(templateName(typed, kind, Array.from({ length }, (_, index) => own(index)))).toBe(name);
  });

  test('applying restores the texts; a missing or unknown preset becomes the first preset', () => {
    expect(templateContent(builtInMediaPromptTemplates.image[0])).toEqual({
      description: builtInMediaPromptTemplates.image[0].prompt,
      negativePrompt: '低清晰度、额外手指、文字水印、裁切身体',
      preset: '角色设定',
    });
    expect(templateContent({ ...own(1), preset: '' }).preset).toBe('电影感漫剧');
    expect(templateContent({ ...own(1), preset: '不存在' }).preset).toBe('电影感漫剧');
  });
});
