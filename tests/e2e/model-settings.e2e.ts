import type { Page } from 'playwright-core';
import { afterAll, describe, expect, test } from 'vitest';
import { useServiceAndBrowser } from './support/environment';
import { startFakeProvider, type FakeProvider } from './support/fakeProvider';

let provider: FakeProvider;
const env = useServiceAndBrowser(async () => {
  provider = await startFakeProvider();
  return ['--provider-url', `${provider.origin}/v1`];
});

const PICKERS = {
  chat: '对话 / 文本模型列表',
  image: '图片生成模型列表',
  video: '视频生成模型列表',
} as const;

afterAll(async () => {
  await provider?.stop();
});

async function register(email: string): Promise<string> {
  const response = await fetch(`${env.server.origin}/api/auth/register`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ name: '测试创作者', email, password: 'correct horse 42' }),
  });
  expect(response.status).toBeLessThan(300);
  return ((await response.json()) as { token: string }).token;
}

async function signInAndOpenSettings(page: Page, email: string) {
  // The browser profile is shared by the tests: start signed out.
  await page.goto(env.server.origin + '/');
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.getByLabel('邮箱').fill(email);
  await page.getByLabel('密码').fill('correct horse 42');
  await page.getByRole('button', { name: '登录', exact: true }).click();
  await page.getByRole('button', { name: '模型设置' }).click();
  await page.getByRole('heading', { name: '模型与生成设置' }).waitFor();
}

async function openSettingsAfterReload(page: Page) {
  await page.reload();
  await page.getByRole('button', { name: '模型设置' }).click();
  await page.getByRole('heading', { name: '模型与生成设置' }).waitFor();
}

const picker = (page: Page, list: string) => page.locator('.model-picker', { has: page.getByRole('group', { name: list }) });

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
  test('discover, choose main and backup models, save with a key, and find them again after a reload', async () => {
    await provider.control('reset');
    const email = 'settings@example.com';
    await register(email);
    const page = await env.browser.context.newPage();
    await signInAndOpenSettings(page, email);

    expect(await page.getByText('未连接').count()).toBe(1);
    await page.getByLabel('API Key').fill('sk-fake-provider-key');
    await page.getByRole('button', { name: '获取模型' }).click();
    await page.getByText('连接成功，获取到 6 个模型。').waitFor();
    await page.getByText('6 个模型', { exact: true }).waitFor();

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

    await page.getByRole('button', { name: '保存模型设置' }).click();
    await page.getByText('API Key 已加密保存，模型设置已更新。').waitFor();
    expect(await page.getByLabel('API Key').inputValue()).toBe('');
    await page.getByText('已保存 · 修改时再输入新的 Key').waitFor();

    await openSettingsAfterReload(page);
    await page.getByText('已保存 · 修改时再输入新的 Key').waitFor();
    await expect.poll(() => chips(page, PICKERS.chat)).toEqual(['主 gpt-4o-mini', '备1 deepseek-chat']);
    expect(await chips(page, PICKERS.image)).toEqual(['主 dall-e-3', '备1 gpt-image-1']);
    expect(await chips(page, PICKERS.video)).toEqual(['主 sora-2', '备1 wan2.1-t2v']);
    expect(await page.getByLabel('API Key').getAttribute('placeholder')).toBe('API Key 已加密保存，留空即可使用');

    // the saved key reached the provider and the studio store kept no key
    const stored = await page.evaluate(() => localStorage.getItem('tovani-studio-v1'));
    expect(stored).not.toContain('sk-fake-provider-key');
    expect(JSON.parse(stored!).state.settings.chatModels).toEqual(['gpt-4o-mini', 'deepseek-chat']);
    await page.close();
  });

  test('a discovery failure shows "连接失败：" with the service message', async () => {
    await provider.control('reset');
    await provider.control('fail', { rules: [{ path: '/v1/models', status: 401, message: 'Incorrect API key provided' }] });
    const email = 'failure@example.com';
    const token = await register(email);

    // the message the service gives for this failure, asked for directly
    const direct = await fetch(`${env.server.origin}/api/models/discover`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify({ baseUrl: `${provider.origin}/v1`, apiKey: 'sk-wrong' }),
    });
    expect(direct.ok).toBe(false);
    const serviceMessage = ((await direct.json()) as { error: { message: string } }).error.message;
    expect(serviceMessage).not.toBe('');

    const page = await env.browser.context.newPage();
    await signInAndOpenSettings(page, email);
    await page.getByLabel('API Key').fill('sk-wrong');
    await page.getByRole('button', { name: '获取模型' }).click();
    const message = page.locator('.model-message');
    await expect.poll(() => message.textContent()).toBe(`连接失败：${serviceMessage}`);
    expect(await message.evaluate((element) => element.classList.contains('error'))).toBe(true);
    expect(await page.getByText('未连接').count()).toBe(1);
    await page.close();
  });
});
