import { describe, expect, test, vi } from 'vitest';
import type { ProviderSettings } from '../types';
import { createStudioStore } from './createStudioStore';
import { deferredWrites } from './deferredWrites';
import { STUDIO_STORAGE_KEY, providerDefaults } from './studioRecord';

const defaults = providerDefaults('https://api.example.com/v1');

function memoryStorage(initial?: unknown) {
  const values = new Map<string, string>();
  if (initial !== undefined) values.set(STUDIO_STORAGE_KEY, typeof initial === 'string' ? initial : JSON.stringify(initial));
  return {
    values,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
    stored: () => JSON.parse(values.get(STUDIO_STORAGE_KEY)!),
  };
}

/** Deferred writes that run when the test says the page has time. */
function laterWrites() {
  let turn: (() => void) | null = null;
  const writes = deferredWrites((run) => {
    turn = run;
    return () => {
      turn = null;
    };
  });
  return { writes, runTurn: () => turn?.() };
}

const studioOn = (storage: ReturnType<typeof memoryStorage> | Parameters<typeof createStudioStore>[0]) =>
  createStudioStore(storage, defaults, laterWrites().writes);

const user = { id: 'u1', name: '小雨', email: 'a@example.com', role: 'admin' as const };
const project = { id: 'p1', name: '深海', type: '漫剧' as const, updatedAt: '刚刚', progress: 10 };

describe('loading the studio record', () => {
  test.each([
    ['no record', undefined],
    ['not JSON', '{oops'],
    ['JSON null', 'null'],
    ['another version', { version: 2, state: { settings: { chatModel: 'gpt-4o', chatModels: ['gpt-4o'] } } }],
    ['a version given as text', { version: '3', state: { settings: { chatModel: 'gpt-4o' } } }],
  ])('%s gives the defaults', (_, record) => {
    const store = studioOn(memoryStorage(record));
    expect(store.getState().settings).toEqual(defaults);
    expect(store.getState().user).toBeNull();
  });

  test.each<[string, Record<string, unknown> | undefined, Partial<ProviderSettings>]>([
    [
      'earlier names for the base address and chat model',
      { textBaseUrl: 'https://relay.example/v1', textModel: 'qwen-max' },
      { baseUrl: 'https://relay.example/v1', chatModel: 'qwen-max', chatModels: ['qwen-max'] },
    ],
    [
      'current names win over earlier ones',
      { baseUrl: 'https://new/v1', textBaseUrl: 'https://old/v1', chatModel: 'gpt-4o', textModel: 'old' },
      { baseUrl: 'https://new/v1', chatModel: 'gpt-4o', chatModels: ['gpt-4o'] },
    ],
    [
      'a present but empty pool stays empty',
      { chatModel: 'gpt-4o', chatModels: [], imageModel: 'flux', videoModel: 'sora', videoModels: ['sora', 'kling'] },
      { chatModel: 'gpt-4o', chatModels: [], imageModel: 'flux', imageModels: ['flux'], videoModel: 'sora', videoModels: ['sora', 'kling'] },
    ],
    ['a stored key is never restored', { apiKey: 'sk-secret' }, { apiKey: '' }],
    ['no settings object', undefined, {}],
  ])('%s', (_, settings, expected) => {
    const store = studioOn(memoryStorage({ version: 3, state: { settings } }));
    expect(store.getState().settings).toEqual({ ...defaults, ...expected });
  });

  test('the user, projects, chapters and current project always start empty', () => {
    const record = {
      version: 3,
      state: { user, projects: [project], currentProjectId: 'p1', chapters: [{ id: 'c1', title: '一', content: '' }] },
    };
    const state = studioOn(memoryStorage(record)).getState();
    expect([state.user, state.projects, state.currentProjectId, state.chapters]).toEqual([null, [], '', []]);
  });
});

describe('studio actions', () => {
  test('every action writes the whole data state as version 3', () => {
    const storage = memoryStorage();
    const store = studioOn(storage);
    expect(storage.values.size).toBe(0);
    store.getState().setUser(user);
    store.getState().setProjects([project]);
    store.getState().setCurrentProject('p1');
    expect(storage.stored()).toEqual({
      version: 3,
      state: { user, projects: [project], currentProjectId: 'p1', chapters: [], settings: defaults },
    });
  });

  test('saveSettings blanks a typed API key in memory and in storage', () => {
    const storage = memoryStorage();
    const store = studioOn(storage);
    store.getState().saveSettings({ ...defaults, apiKey: 'sk-typed', chatModel: 'gpt-4o', chatModels: ['gpt-4o'] });
    expect(store.getState().settings.apiKey).toBe('');
    expect(storage.stored().state.settings).toMatchObject({ apiKey: '', chatModel: 'gpt-4o' });
    expect(storage.values.get(STUDIO_STORAGE_KEY)).not.toContain('sk-typed');
  });

  test('logout empties the session data and resets the settings, which the next start loads', () => {
    const storage = memoryStorage();
    const store = studioOn(storage);
    store.getState().setUser(user);
    store.getState().setProjects([project]);
    store.getState().saveSettings({ ...defaults, chatModel: 'gpt-4o', chatModels: ['gpt-4o'] });
    store.getState().logout();
    expect(storage.stored().state).toEqual({ user: null, projects: [], currentProjectId: '', chapters: [], settings: defaults });
    expect(studioOn(storage).getState().settings).toEqual(defaults);
  });

  test('updateChapter merges into one chapter, keeps the order and ignores unknown ids', () => {
    const store = studioOn(memoryStorage());
    const chapters = [
      { id: 'a', title: '一', content: 'x', sortOrder: 1 },
      { id: 'b', title: '二', content: 'y', sortOrder: 2 },
    ];
    store.getState().setChapters(chapters);
    store.getState().updateChapter('b', { content: 'z' });
    store.getState().updateChapter('missing', { title: '无' });
    expect(store.getState().chapters).toEqual([chapters[0], { ...chapters[1], content: 'z' }]);
  });

  test('chapter changes are written at the next quiet turn, or with the next other change, never per change', () => {
    const storage = memoryStorage();
    const { writes, runTurn } = laterWrites();
    const store = createStudioStore(storage, defaults, writes);
    store.getState().setUser(user);
    store.getState().setChapters([{ id: 'a', title: '一', content: '' }]);
    store.getState().updateChapter('a', { content: '第一' });
    store.getState().updateChapter('a', { content: '第一句' });
    expect(storage.stored().state.chapters).toEqual([]);
    runTurn();
    expect(storage.stored().state.chapters).toEqual([{ id: 'a', title: '一', content: '第一句' }]);

    store.getState().updateChapter('a', { title: '开端' });
    store.getState().setCurrentProject('p1');
    expect(storage.stored().state).toMatchObject({ currentProjectId: 'p1', chapters: [{ title: '开端' }] });
    storage.values.clear();
    runTurn();
    expect(storage.values.size).toBe(0);
  });

  test('a chapter write refused by a full device throws at nobody', () => {
    const { writes, runTurn } = laterWrites();
    const full = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota exceeded');
      },
    };
    const store = createStudioStore(full, defaults, writes);
    store.getState().setChapters([{ id: 'a', title: '一', content: '长文' }]);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(runTurn).not.toThrow();
    expect(warn).toHaveBeenCalledOnce();
    warn.mockRestore();
    expect(store.getState().chapters).toHaveLength(1);
  });

  test('a failed write is raised to the caller after the change took effect', () => {
    const storage = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota exceeded');
      },
    };
    const store = studioOn(storage);
    expect(() => store.getState().setCurrentProject('p9')).toThrow('quota exceeded');
    expect(store.getState().currentProjectId).toBe('p9');
  });
});
