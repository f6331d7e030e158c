import type { Page } from 'playwright-core';
import { describe, expect, test } from 'vitest';
import { openSignedIn } from './support/accounts';
import { useServiceWithFakeProvider } from './support/fakeProvider';

const { env, provider } = useServiceWithFakeProvider();

const PICKERS = {
  chat: '对话 / 文本模型列表',
  image: '图片生成模型列表',
  video: '视频生成模型列表',
} as const;

async function openSettings(page: Page) {
  await page.getByRole('button', { name: '模型设置' }).click();
  await page.getByRole('heading', { name: '模型与生成设置' }).waitFor();
}

async function openSettingsAfterReload(page: Page) {
  await page.reload();
  await openSettings(page);
}

const picker = (page: Page, list: string) => page.locator('.model-picker', { has: page.getByRole('group', { name: list }) });
const badge = (page: Page) => page.locator('.model-badge');
const saveButton = (page: Page) => page.getByRole('button', { name: '保存模型设置' });

/** The chips of one picker as "badge id", in pool order. */
function chips(page: Page, list: string): Promise<string[]> {
  return picker(page, list)
    .locator('.model-chip')
    .evaluateAll((elements) =>
      elements.map((chip) => `${chip.querySelector('.model-chip-badge')?.textContent} ${chip.querySelector('.model-chip-id')?.textContent}`),
    );
}

async function check(page: Page, list: string, id: string) {
  await page.getByRole('group', { name: list }).getByText(id, { exact: true }).click();
}

describe('model settings against the service and the fake provider', () => {
  test('discover, choose main and backup models, save with a key, and find them again, shown as saved, after a reload', async () => {
    await provider.control('reset');
    const { page, close } = await openSignedIn(env);
    await openSettings(page);

    await expect.poll(() => badge(page).innerText()).toBe('未连接');
    await page.getByLabel('API Key').fill('sk-fake-provider-key');
    await page.getByRole('button', { name: '获取模型' }).click();
    await page.getByText('连接成功，获取到 6 个模型。').waitFor();
    await expect(badge(page).innerText()).resolves.toBe('6 个模型');

    // discovery proposes one main model per category from the sorted list
    expect(await chips(page, PICKERS.chat)).toEqual(['主 deepseek-chat']);
    expect(await chips(page, PICKERS.image)).toEqual(['主 dall-e-3']);
    expect(await chips(page, PICKERS.video)).toEqual(['主 sora-2']);

    await check(page, PICKERS.chat, 'gpt-4o-mini');
    await check(page, PICKERS.image, 'gpt-image-1');
    await check(page, PICKERS.video, 'wan2.1-t2v');
    await page.getByRole('button', { name: '将gpt-4o-mini设为主模型' }).click();
    expect(await chips(page, PICKERS.chat)).toEqual(['主 gpt-4o-mini', '备1 deepseek-chat']);
    expect(await chips(page, PICKERS.image)).toEqual(['主 dall-e-3', '备1 gpt-image-1']);
    expect(await chips(page, PICKERS.video)).toEqual(['主 sora-2', '备1 wan2.1-t2v']);

    await saveButton(page).click();
    await page.getByText('API Key 已加密保存，模型设置已更新。').waitFor();
    expect(await page.getByLabel('API Key').inputValue()).toBe('');
    await page.getByText('已保存 · 修改时再输入新的 Key').waitFor();

    await openSettingsAfterReload(page);
    await page.getByText('已保存 · 修改时再输入新的 Key').waitFor();
    // Everything is saved: the page says so instead of "未连接".
    await expect(badge(page).innerText()).resolves.toBe('已保存配置');
    await page.getByText('API Key 与模型设置已保存，可直接使用').waitFor();
    await expect.poll(() => chips(page, PICKERS.chat)).toEqual(['主 gpt-4o-mini', '备1 deepseek-chat']);
    expect(await chips(page, PICKERS.image)).toEqual(['主 dall-e-3', '备1 gpt-image-1']);
    expect(await chips(page, PICKERS.video)).toEqual(['主 sora-2', '备1 wan2.1-t2v']);
    expect(await page.getByLabel('API Key').getAttribute('placeholder')).toBe('API Key 已加密保存，留空即可使用');

    // the saved key reached the provider and the studio store kept no key
    const stored = await page.evaluate(() => localStorage.getItem('tovani-studio-v1'));
    expect(stored).not.toContain('sk-fake-provider-key');
    expect(JSON.parse(stored!).state.settings.chatModels).toEqual(['gpt-4o-mini', 'deepseek-chat']);

    // Saving again without a key keeps the saved one and says exactly that.
    await saveButton(page).click();
    await page.getByText('模型设置已更新，继续使用已保存的 API Key。').waitFor();
    await close();
  });

  test('a discovery failure shows "连接失败：" with the service message', async () => {
    await provider.control('reset');
    await provider.control('fail', { rules: [{ path: '/v1/models', status: 401, message: 'Incorrect API key provided' }] });
    const { page, session, close } = await openSignedIn(env);

    // the message the service gives for this failure, asked for directly
    const direct = await fetch(`${env.server.origin}/api/models/discover`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${session.token}` },
      body: JSON.stringify({ baseUrl: `${provider.origin}/v1`, apiKey: 'sk-wrong' }),
    });
    expect(direct.ok).toBe(false);
    const serviceMessage = ((await direct.json()) as { error: { message: string } }).error.message;
    expect(serviceMessage).not.toBe('');

    await openSettings(page);
    await page.getByLabel('API Key').fill('sk-wrong');
    await page.getByRole('button', { name: '获取模型' }).click();
    const message = page.locator('.model-message');
    await expect.poll(() => message.textContent()).toBe(`连接失败：${serviceMessage}`);
    expect(await message.evaluate((element) => element.classList.contains('error'))).toBe(true);
    await expect(badge(page).innerText()).resolves.toBe('未连接');
    await close();
  });

  test('while the saved settings cannot be read, saving stays off; reading them again turns it on', async () => {
    const { page, session, close } = await openSignedIn(env);
    await session.call('PUT', '/provider/models', {
      apiKey: 'sk-fake-provider-key',
      chatModel: 'gpt-4o-mini',
      imageModel: '',
      videoModel: '',
      chatModels: ['gpt-4o-mini'],
      imageModels: [],
      videoModels: [],
    });
    await page.route('**/api/provider', (route) =>
      route.request().method() === 'GET' ? route.fulfill({ status: 500, body: '' }) : route.continue(),
    );
    await openSettings(page);
    await page.getByRole('alert').getByText('读取已保存的模型设置失败：请求失败 500，请稍后重试。').waitFor();
    await expect(badge(page).innerText()).resolves.toBe('读取失败');
    await expect(saveButton(page).isDisabled()).resolves.toBe(true);

    await page.unroute('**/api/provider');
    await page.getByRole('button', { name: '重新读取' }).click();
    await expect.poll(() => saveButton(page).isEnabled()).toBe(true);
    expect(await chips(page, PICKERS.chat)).toEqual(['主 gpt-4o-mini']);
    await expect(badge(page).innerText()).resolves.toBe('已保存配置');
    await close();
  });
});
