// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { apiRequest } from '../../api';
import type { ProviderSettings } from '../../types';
import { ModelSettingsPage } from './ModelSettingsPage';
import { useModelSettings } from './useModelSettings';

vi.mock('../../api', () => ({ apiRequest: vi.fn(), resolveMediaUrl: (value: string) => value }));
vi.mock('../../components/PageHead', () => ({ PageHead: ({ title }: { title: string }) => <h1>{title}</h1> }));

const studio = vi.hoisted(() => ({
  settings: {} as ProviderSettings,
  saveSettings: vi.fn(),
}));
vi.mock('../../store/studio', () => ({ useStudio: { getState: () => studio } }));

const requestMock = vi.mocked(apiRequest);
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLDivElement;
let root: Root;

type Route = (options?: { method?: string; json?: unknown }) => unknown;
function serve(routes: Record<string, Route>) {
  requestMock.mockImplementation(async (path: string, options?: { method?: string; json?: unknown }) => {
    const route = routes[path];
    if (!route) throw new Error(`unexpected ${path}`);
    return route(options);
  });
}

async function render() {
  await act(async () => root.render(<ModelSettingsPage />));
}

const byLabel = (name: string) => container.querySelector<HTMLElement>(`[aria-label="${name}"]`);
const button = (text: string) => [...container.querySelectorAll('button')].find((element) => element.textContent?.trim() === text)!;
const text = () => container.textContent ?? '';
const chips = (group: string) =>
  [...container.querySelectorAll('.model-picker')]
    .find((picker) => picker.querySelector(`[aria-label="${group}"]`))!
    .querySelectorAll('.model-chip');
const chipTexts = (group: string) => [...chips(group)].map((chip) => `${chip.querySelector('.model-chip-badge')!.textContent} ${chip.querySelector('.model-chip-id')!.textContent}`);

async function click(element: HTMLElement) {
  await act(async () => element.click());
}

async function typeInto(input: HTMLInputElement, value: string) {
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

async function checkModel(group: string, id: string) {
  const option = [...byLabel(group)!.querySelectorAll('label')].find((label) => label.textContent?.includes(id))!;
  await click(option.querySelector('input')!);
}

beforeEach(() => {
  studio.settings = {
    baseUrl: 'https://default/v1',
    apiKey: '',
    chatModel: 'stored-chat',
    imageModel: '',
    videoModel: '',
    chatModels: ['stored-chat'],
    imageModels: [],
    videoModels: [],
  };
  studio.saveSettings.mockReset();
  requestMock.mockReset();
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

describe('ModelSettingsPage', () => {
  test('shows the service settings with the saved-key note', async () => {
    serve({ '/provider': () => ({ baseUrl: 'https://relay/v1', hasApiKey: true, chatModel: 'gpt-4o', chatModels: ['gpt-4o', 'claude-3'] }) });
    await render();
    expect((container.querySelector('input[readonly]') as HTMLInputElement).value).toBe('https://relay/v1');
    expect(text()).toContain('已保存 · 修改时再输入新的 Key');
    expect(container.querySelector<HTMLInputElement>('input[type=password]')!.placeholder).toBe('API Key 已加密保存，留空即可使用');
    expect(chipTexts('对话 / 文本模型列表')).toEqual(['主 gpt-4o', '备1 claude-3']);
    // A saved key and models count as set up, not as "未连接".
    expect(container.querySelector('.model-badge')!.textContent).toBe('已保存配置');
    expect(text()).not.toContain('未连接');
  });

  test('until the saved settings are read, nothing can be saved over them', async () => {
    let providerUp = false;
    const saved: unknown[] = [];
    serve({
      '/provider': () => {
        if (!providerUp) throw new Error('请求失败 502');
        return { hasApiKey: true, chatModel: 'gpt-4o', chatModels: ['gpt-4o'] };
      },
      '/provider/models': (options) => saved.push(options?.json),
    });
    studio.settings = { ...studio.settings, chatModel: '', chatModels: [] };
    await render();
    expect(byLabel('图片生成模型列表')!.textContent).toBe('请先获取模型列表');
    expect(text()).toContain('共 0 个');
    expect(text()).toContain('请在下方逐项勾选，可同时选择多个模型');
    expect(container.querySelector('[role=alert]')!.textContent).toContain('读取已保存的模型设置失败：请求失败 502，请稍后重试。');
    expect(container.querySelector('.model-badge')!.textContent).toBe('读取失败');
    expect(button('保存模型设置').disabled).toBe(true);
    await click(button('保存模型设置'));
    expect(saved).toEqual([]);

    providerUp = true;
    await click(button('重新读取'));
    expect(button('保存模型设置').disabled).toBe(false);
    expect(chipTexts('对话 / 文本模型列表')).toEqual(['主 gpt-4o']);
    expect(container.querySelector('[role=alert]')).toBeNull();
  });

  test('discovery without any key asks for one beside the button and sends nothing', async () => {
    serve({ '/provider': () => ({ hasApiKey: false }) });
    await render();
    await click(button('获取模型'));
    expect(container.querySelector('.model-key-hint')!.textContent).toBe('请先输入 API Key，再获取模型。');
    expect(requestMock.mock.calls.map(([path]) => path)).toEqual(['/provider']);
    await typeInto(container.querySelector<HTMLInputElement>('input[type=password]')!, 'sk');
    expect(container.querySelector('.model-key-hint')).toBeNull();
  });

  test('discovery lists models by category; checking and ↑ order the pool; saving sends and stores it', async () => {
    const saved: unknown[] = [];
    serve({
      '/provider': () => ({ baseUrl: 'https://relay/v1', hasApiKey: false }),
      '/models/discover': () => ({ data: ['gpt-4o', 'claude-3', 'qwen-max', 'flux-dev', 'sora-2', 'whisper-1'] }),
      '/provider/models': (options) => saved.push(options?.json),
    });
    await render();
    const keyField = container.querySelector<HTMLInputElement>('input[type=password]')!;
    await typeInto(keyField, ' sk-new\n');
    await click(button('获取模型'));
    expect(text()).toContain('连接成功，获取到 6 个模型。');
    expect(text()).toContain('6 个模型');
    expect(container.querySelector('.model-summary')!.textContent).toBe('对话 / 文本3图片生成1视频生成1音频1向量 / 检索0安全审核0其他模型0');
    expect(chipTexts('对话 / 文本模型列表')).toEqual(['主 claude-3']);

    await checkModel('对话 / 文本模型列表', 'gpt-4o');
    await checkModel('对话 / 文本模型列表', 'qwen-max');
    await click(byLabel('将qwen-max设为主模型')!);
    expect(chipTexts('对话 / 文本模型列表')).toEqual(['主 qwen-max', '备1 claude-3', '备2 gpt-4o']);
    await click(byLabel('移除gpt-4o')!);
    await click(button('保存模型设置'));

    expect(saved).toEqual([
      {
        apiKey: 'sk-new',
        chatModel: 'qwen-max',
        imageModel: 'flux-dev',
        videoModel: 'sora-2',
        chatModels: ['qwen-max', 'claude-3'],
        imageModels: ['flux-dev'],
        videoModels: ['sora-2'],
      },
    ]);
    expect(studio.saveSettings).toHaveBeenCalledWith(expect.objectContaining({ chatModels: ['qwen-max', 'claude-3'], baseUrl: 'https://relay/v1' }));
    expect(keyField.value).toBe('');
    expect(text()).toContain('API Key 已加密保存，模型设置已更新。');
    expect(text()).toContain('已保存 · 修改时再输入新的 Key');
  });

  test('checks add backups in pool order; the search narrows the list', async () => {
    serve({ '/provider': () => ({ hasApiKey: true }), '/models/discover': () => ['flux-dev', 'sdxl-turbo', 'dall-e-3', 'gpt-4o'] });
    await render();
    await click(button('获取模型'));
    expect(chipTexts('图片生成模型列表')).toEqual(['主 dall-e-3']);
    // No keyword was typed: the provider simply has no video model.
    expect(byLabel('视频生成模型列表')!.textContent).toBe('中转服务没有提供这一类模型');
    const inputs = [...byLabel('图片生成模型列表')!.querySelectorAll('input')];
    await act(async () => {
      inputs[1].click();
      inputs[2].click();
    });
    expect(chipTexts('图片生成模型列表')).toEqual(['主 dall-e-3', '备1 flux-dev', '备2 sdxl-turbo']);

    const search = byLabel('搜索图片生成模型') as HTMLInputElement;
    expect(search.placeholder).toBe('搜索图片生成模型名称…');
    expect(text()).toContain('共 3 个');
    await typeInto(search, ' SDXL ');
    expect(text()).toContain('1 个匹配');
    await typeInto(search, 'midjourney');
    expect(text()).toContain('0 个匹配');
    expect(byLabel('图片生成模型列表')!.textContent).toBe('没有匹配的模型，请更换关键词');
  });

  test('a key typed before the saved settings arrive is kept and used for discovery', async () => {
    let answerProvider: (answer: unknown) => void = () => {};
    const asked: unknown[] = [];
    serve({
      '/provider': () => new Promise((resolve) => (answerProvider = resolve)),
      '/models/discover': (options) => {
        asked.push(options?.json);
        return { data: ['gpt-4o'] };
      },
    });
    await render();
    const keyField = container.querySelector<HTMLInputElement>('input[type=password]')!;
    await typeInto(keyField, 'sk-typed');
    await act(async () => answerProvider({ baseUrl: 'https://admin-set/v1', hasApiKey: false }));
    expect(keyField.value).toBe('sk-typed');
    await click(button('获取模型'));
    expect(asked).toEqual([expect.objectContaining({ baseUrl: 'https://admin-set/v1', apiKey: 'sk-typed' })]);
  });

  test('a failed discovery shows the service message and keeps the pool as saved models', async () => {
    serve({
      '/provider': () => ({ hasApiKey: true, chatModel: 'house-chat', chatModels: ['house-chat'] }),
      '/models/discover': () => {
        throw new Error('上游返回 401');
      },
    });
    await render();
    await click(button('获取模型'));
    const message = container.querySelector('.model-message')!;
    expect(message.textContent).toBe('连接失败：上游返回 401');
    expect(message.classList.contains('error')).toBe(true);
    expect(chipTexts('对话 / 文本模型列表')).toEqual(['主 house-chat']);
    const option = byLabel('对话 / 文本模型列表')!.querySelector('label')!;
    expect(option.textContent).toBe('✓house-chat');
    expect(option.querySelector('input')!.checked).toBe(true);
  });

  test('a blank key field keeps the saved key', async () => {
    const saved: Array<{ apiKey?: string }> = [];
    serve({ '/provider': () => ({ hasApiKey: true }), '/provider/models': (options) => saved.push(options?.json as { apiKey?: string }) });
    await render();
    const keyField = container.querySelector<HTMLInputElement>('input[type=password]')!;
    await typeInto(keyField, '   ');
    await click(button('保存模型设置'));
    expect(saved.map((body) => body.apiKey)).toEqual(['']);
    expect(text()).toContain('已保存 · 修改时再输入新的 Key');
    // No key was sent, so none is said to be saved.
    expect(container.querySelector('.model-message')!.textContent).toBe('模型设置已更新，继续使用已保存的 API Key。');
  });

  test('a failed save shows its message and stores nothing', async () => {
    serve({
      '/provider': () => ({}),
      '/provider/models': () => {
        throw new Error('请求失败 500');
      },
    });
    await render();
    await click(button('保存模型设置'));
    expect(text()).toContain('保存失败：请求失败 500，请稍后重试。');
    expect(container.querySelector('.model-message')!.classList.contains('error')).toBe(true);
    expect(studio.saveSettings).not.toHaveBeenCalled();
  });
});

describe('useModelSettings', () => {
  test('pool changes made before the page redraws build on each other', async () => {
    serve({});
    let settings!: ReturnType<typeof useModelSettings>;
    function Harness() {
      settings = useModelSettings();
      return null;
    }
    await act(async () => root.render(<Harness />));
    await act(async () => {
      settings.changePool('video', (pool) => [...pool, 'sora-2']);
      settings.changePool('video', (pool) => [...pool, 'kling-v1']);
      settings.changePool('video', (pool) => pool.filter((id) => id !== 'sora-2'));
    });
    expect(settings.form).toMatchObject({ videoModels: ['kling-v1'], videoModel: 'kling-v1' });
  });
});
