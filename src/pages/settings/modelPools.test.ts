import { describe, expect, test, vi } from 'vitest';
import { classifyModel, type ModelInfo } from '../../services';
import type { ProviderSettings } from '../../types';
import {
  formAfterDiscovery,
  formFromSettings,
  formWithProvider,
  modelChoices,
  categoryChoices,
  poolBadge,
  promotePoolModel,
  proposeModel,
  removePoolModel,
  searchChoices,
  togglePoolModel,
  withPool,
} from './modelPools';

vi.mock('../../api', () => ({}));

const emptyForm: ProviderSettings = {
  baseUrl: 'https://relay/v1',
  apiKey: '',
  chatModel: '',
  imageModel: '',
  videoModel: '',
  chatModels: [],
  imageModels: [],
  videoModels: [],
};
const form = (patch: Partial<ProviderSettings>): ProviderSettings => ({ ...emptyForm, ...patch });
const models = (...ids: string[]): ModelInfo[] => ids.sort().map((id) => ({ id, category: classifyModel(id) }));

describe('pool changes', () => {
  test.each<[string, (pool: string[]) => string[], string[], string[]]>([
    ['a toggle adds at the end', (pool) => togglePoolModel(pool, 'c'), ['a', 'b'], ['a', 'b', 'c']],
    ['a toggle removes a pooled model', (pool) => togglePoolModel(pool, 'a'), ['a', 'b'], ['b']],
    ['↑ moves a backup to the front', (pool) => promotePoolModel(pool, 'c'), ['a', 'b', 'c'], ['c', 'a', 'b']],
    ['↑ on the main model changes nothing', (pool) => promotePoolModel(pool, 'a'), ['a', 'b'], ['a', 'b']],
    ['↑ on an unknown model changes nothing', (pool) => promotePoolModel(pool, 'x'), ['a', 'b'], ['a', 'b']],
    ['× removes the model', (pool) => removePoolModel(pool, 'b'), ['a', 'b', 'c'], ['a', 'c']],
  ])('%s', (_name, change, pool, expected) => {
    expect(change(pool)).toEqual(expected);
  });

  test('storing a pool drops empty entries and repeats and keeps the main model in step', () => {
    const next = withPool(form({ imageModel: 'old' }), 'image', ['', 'flux', 'sdxl', 'flux']);
    expect(next).toMatchObject({ imageModels: ['flux', 'sdxl'], imageModel: 'flux' });
    expect(withPool(next, 'image', [])).toMatchObject({ imageModels: [], imageModel: '' });
  });

  test('successive changes build on each other', () => {
    let current = emptyForm;
    for (const id of ['gpt-4o', 'claude-3', 'qwen-max']) current = withPool(current, 'chat', togglePoolModel(current.chatModels, id));
    current = withPool(current, 'chat', promotePoolModel(current.chatModels, 'qwen-max'));
    expect(current.chatModels.map((id, index) => `${poolBadge(index)} ${id}`)).toEqual(['主 qwen-max', '备1 gpt-4o', '备2 claude-3']);
    expect(current.chatModel).toBe('qwen-max');
  });
});

describe('forms from stored and reported settings', () => {
  test('a missing stored pool is made from its main model, an empty one stays empty', () => {
    const stored = { ...emptyForm, chatModel: 'gpt-4o', imageModel: 'flux', chatModels: undefined, imageModels: [] } as unknown as ProviderSettings;
    expect(formFromSettings(stored)).toMatchObject({ chatModels: ['gpt-4o'], imageModels: [], videoModels: [] });
  });

  test('the reported settings replace the form, the key is cleared', () => {
    const next = formWithProvider(form({ apiKey: 'typed', chatModels: ['x'] }), {
      baseUrl: 'https://admin-set/v1',
      hasApiKey: true,
      chatModel: 'gpt-4o',
      imageModel: 'flux',
      chatModels: ['gpt-4o', 'claude-3'],
      imageModels: [],
    });
    expect(next).toEqual({
      baseUrl: 'https://admin-set/v1',
      apiKey: '',
      chatModel: 'gpt-4o',
      imageModel: 'flux',
      videoModel: '',
      chatModels: ['gpt-4o', 'claude-3'],
      imageModels: [],
      videoModels: [],
    });
  });

  test('a key typed while the settings were on their way is kept; the rest comes from the service', () => {
    const next = formWithProvider(form({ apiKey: 'sk-typed' }), { baseUrl: 'https://admin-set/v1', hasApiKey: false }, true);
    expect(next).toMatchObject({ baseUrl: 'https://admin-set/v1', apiKey: 'sk-typed' });
  });
});

describe('choices shown in the pickers', () => {
  const discovered = models('gpt-4o', 'flux-pro');

  test('pooled models that discovery did not return are offered as saved models in the category their name suggests', () => {
    const choices = modelChoices(discovered, form({ chatModels: ['gpt-4o', 'sora-turbo'], imageModels: ['sora-turbo'] }));
    expect(choices).toEqual([
      { id: 'flux-pro', category: 'image' },
      { id: 'gpt-4o', category: 'chat' },
      { id: 'sora-turbo', ownedBy: '已保存', category: 'video' },
    ]);
    expect(categoryChoices(choices, 'chat').map((model) => model.id)).toEqual(['gpt-4o']);
  });

  test('a saved model stays a choice with nothing discovered', () => {
    expect(modelChoices([], form({ chatModels: ['house-model'] }))).toEqual([{ id: 'house-model', ownedBy: '已保存', category: 'other' }]);
  });

  test.each([
    ['  MINI ', ['gpt-4o-mini']],
    ['openai', ['gpt-4o-mini']],
    ['保存', ['my-gpt']],
    ['mini 已', []],
    ['', ['gpt-4o-mini', 'my-gpt']],
  ])('search %j matches id and owner', (search, expected) => {
    const choices: ModelInfo[] = [
      { id: 'gpt-4o-mini', ownedBy: 'OpenAI', category: 'chat' },
      { id: 'my-gpt', ownedBy: '已保存', category: 'chat' },
    ];
    expect(searchChoices(choices, search).map((model) => model.id)).toEqual(expected);
  });
});

describe('discovery', () => {
  test.each<[string, string[], string, string, string]>([
    ['first matching id in sorted order', ['qwen-max', 'gpt-4o', 'flux-dev', 'dall-e-3', 'sora', 'kling-v1'], 'gpt-4o', 'dall-e-3', 'kling-v1'],
    ['chat skips image and video words', ['gpt-image-1', 'qwen-wan-chat', 'deepseek-v3'], 'deepseek-v3', 'gpt-image-1', 'qwen-wan-chat'],
    ['video skips image words', ['img-video', 'video-image-x', 'wan-video'], '', 'video-image-x', 'wan-video'],
    ['matching ignores case', ['GPT-4O', 'FLUX', 'VEO-3'], 'GPT-4O', 'FLUX', 'VEO-3'],
    ['no match gives nothing', ['whisk', 'text-embedding-3'], '', '', ''],
  ])('proposals: %s', (_name, ids, chat, image, video) => {
    const discovered = models(...ids);
    expect([proposeModel(discovered, 'chat'), proposeModel(discovered, 'image'), proposeModel(discovered, 'video')]).toEqual([chat, image, video]);
  });

  test('empty choices are seeded with the proposals', () => {
    const next = formAfterDiscovery(emptyForm, models('gpt-4o', 'flux-dev', 'sora-2'));
    expect(next).toMatchObject({
      chatModel: 'gpt-4o',
      chatModels: ['gpt-4o'],
      imageModel: 'flux-dev',
      imageModels: ['flux-dev'],
      videoModel: 'sora-2',
      videoModels: ['sora-2'],
    });
  });

  test('a proposal of another category leaves the pool empty', () => {
    // gpt-4o-mini-tts carries a chat word but is an audio model
    const next = formAfterDiscovery(emptyForm, models('gpt-4o-mini-tts', 'whisk'));
    expect(next).toMatchObject({ chatModel: '', chatModels: [] });
  });

  test('a main model already chosen wins over the proposal', () => {
    const next = formAfterDiscovery(form({ chatModel: 'claude-3' }), models('claude-3', 'gpt-4o'));
    expect(next).toMatchObject({ chatModel: 'claude-3', chatModels: ['claude-3'] });
  });

  test('pools keep only the models of their category, judged by discovery or else by id alone', () => {
    const discovered: ModelInfo[] = [
      { id: 'house-video', ownedBy: 'kling', category: 'video' },
      { id: 'gpt-4o', category: 'chat' },
    ];
    const next = formAfterDiscovery(
      form({
        chatModels: ['gpt-4o', 'legacy-sora', 'qwen-max', 'gpt-4o'],
        chatModel: 'gpt-4o',
        videoModels: ['house-video', 'mystery'],
        videoModel: 'house-video',
        imageModels: ['sdxl-lite'],
        imageModel: 'sdxl-lite',
      }),
      discovered,
    );
    expect(next).toMatchObject({
      chatModels: ['gpt-4o', 'qwen-max'],
      chatModel: 'gpt-4o',
      videoModels: ['house-video'],
      videoModel: 'house-video',
      imageModels: ['sdxl-lite'],
      imageModel: 'sdxl-lite',
    });
  });

  test('the main model follows a pool whose first entry was dropped', () => {
    const next = formAfterDiscovery(form({ imageModels: ['gpt-4o', 'flux'], imageModel: 'gpt-4o' }), models('gpt-4o', 'flux'));
    expect(next).toMatchObject({ imageModels: ['flux'], imageModel: 'flux' });
  });
});
