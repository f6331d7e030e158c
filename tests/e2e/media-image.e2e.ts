import type { Page } from 'playwright-core';
import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import type { SignedInStudio } from './support/accounts';
import { useServiceWithFakeProvider } from './support/fakeProvider';
import {
  addReference,
  dataUrlOf,
  firstBadge,
  historyRows,
  openLab,
  openLabStudio,
  pngFile,
  providerRequests,
  REFRESHED,
} from './support/mediaLab';

const { env, provider } = useServiceWithFakeProvider();

const PROJECT = { name: '雨夜来信', type: '漫剧' } as const;
let studio: SignedInStudio;
let page: Page;

/** A fresh account with one project, which the project space makes current. */
beforeEach(async () => {
  await provider.control('reset');
  studio = await openLabStudio(env, [PROJECT]);
  page = studio.page;
});

afterEach(async () => {
  await studio?.close();
});

interface AssetEntry {
  id: string;
  url: string;
  metadata: { thumbnailUrl?: string };
}

/** The natural size of a picture as the page's own browser decodes it. */
function pictureSize(url: string): Promise<[number, number]> {
  return page.evaluate(
    (src) =>
      new Promise<[number, number]>((resolve, reject) => {
        const image = new Image();
        image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
        image.onerror = () => reject(new Error(`cannot load ${src}`));
        image.src = src;
      }),
    url,
  );
}

describe('image page against the service and the fake provider', () => {
  test('a run of three pictures shows the first, the strip and the note, and the new asset gets a small thumbnail', async () => {
    await openLab(page, '图片生成');
    await page.getByLabel('提示词风格').selectOption('角色设定');
    await page.getByLabel('反向提示词（可选）').fill('  文字水印 ');
    await page.getByLabel('生成数量').selectOption('3');
    await page.getByRole('button', { name: '开始生成' }).click();
    await expect.poll(() => page.getByRole('button', { name: '正在提交…' }).isDisabled()).toBe(true);

    await page.getByRole('status').getByText('已生成 3 张图片并保存到本机素材库。').waitFor();
    const strip = page.locator('.result-thumb');
    expect(await strip.evaluateAll((buttons) => buttons.map((button) => button.getAttribute('title')))).toEqual(['查看第 1 张', '查看第 2 张', '查看第 3 张']);
    const stripSources = await page.locator('.result-thumb img').evaluateAll((images) => images.map((image) => image.getAttribute('src')));
    expect(await page.getByAltText('AI 生成结果').getAttribute('src')).toBe(stripSources[0]);
    expect(await strip.nth(0).getAttribute('aria-pressed')).toBe('true');

    await page.getByTitle('查看第 2 张').click();
    expect(await page.getByAltText('AI 生成结果').getAttribute('src')).toBe(stripSources[1]);
    expect(await strip.nth(1).getAttribute('aria-pressed')).toBe('true');

    // the provider got the composed prompt and the options
    const [generation] = await providerRequests(provider, 'POST', '/v1/images/generations');
    expect(generation.body).toMatchObject({
      n: 3,
      model: 'gpt-image-1',
      quality: 'standard',
      style: 'vivid',
      prompt: '雨夜的东方未来都市，年轻女记者站在旧邮局门口，电影感，强烈轮廓光\n角色立绘，完整人物，全身构图，服装和发型清晰，纯净背景\n避免：文字水印',
    });

    // the 1792 × 1024 picture's thumbnail is scaled into 360 × 240
    const first = stripSources[0]!;
    const thumbnailOf = async (url: string) => {
      const { data } = await studio.session.call<{ data: AssetEntry[] }>('GET', `/assets?projectId=${studio.projects[0].id}`);
      return data.find((asset) => url.endsWith(asset.url))?.metadata.thumbnailUrl;
    };
    await expect.poll(() => thumbnailOf(first), REFRESHED).toBeTruthy();
    const thumbnailUrl = (await thumbnailOf(first))!;
    expect(thumbnailUrl).toMatch(/\.jpg$/);
    expect(await pictureSize(first)).toEqual([1792, 1024]);
    expect(await pictureSize(thumbnailUrl)).toEqual([360, 206]);
  });

  test('a failed task shows "失败" and "重新生成" runs it again', async () => {
    await provider.control('fail', { rules: [{ path: '/images/generations', status: 500, message: '上游繁忙', times: 1 }] });
    await openLab(page, '图片生成');
    await page.getByLabel('创作描述').fill('失败后重试的分镜');
    await page.getByRole('button', { name: '开始生成' }).click();

    const failure = page.getByRole('alert');
    await failure.waitFor();
    expect(await failure.innerText()).toMatch(/^失败：.+/);
    await expect.poll(() => firstBadge(page).innerText(), REFRESHED).toBe('失败');

    await historyRows(page).first().click();
    const dialog = page.getByRole('dialog', { name: '生成任务详情' });
    expect(await dialog.getByText('failed', { exact: true }).count()).toBe(1);
    expect(await dialog.getByRole('button', { name: '取消任务' }).count()).toBe(0);
    await dialog.getByRole('button', { name: '重新生成' }).click();

    await page.getByRole('status').getByText('已重新生成 1 张图片。').waitFor();
    expect(await dialog.count()).toBe(0);
    await expect.poll(() => firstBadge(page).innerText(), REFRESHED).toBe('已完成');
    const prompts = (await providerRequests(provider, 'POST', '/v1/images/generations')).map((request) => request.body?.prompt);
    // the retry sends the task's stored prompt as it is
    expect(prompts).toEqual([prompts[0], prompts[0]]);
    expect(prompts[0]).toMatch(/^失败后重试的分镜\n/);
  });

  test('a template is saved, applied after a reload and removed', async () => {
    await openLab(page, '图片生成');
    await page.getByRole('button', { name: '提示词库' }).click();
    await page.getByLabel('创作描述').fill('  月台告别，长焦镜头  ');
    await page.getByLabel('反向提示词（可选）').fill('模糊');
    await page.getByLabel('提示词风格').selectOption('场景概念');
    await page.getByPlaceholder('模板名称（可选）').fill('月台');
    await page.getByRole('button', { name: '保存当前' }).click();
    await page.getByText('已保存提示词模板“月台”。').waitFor();
    const chips = () => page.locator('.template-chip > button:first-child').allInnerTexts();
    expect(await chips()).toEqual(['月台', '角色立绘', '场景概念']);

    await page.reload();
    await openLab(page, '图片生成');
    expect(await page.getByLabel('创作描述').inputValue()).toBe('雨夜的东方未来都市，年轻女记者站在旧邮局门口，电影感，强烈轮廓光');
    await page.getByRole('button', { name: '提示词库' }).click();
    await page.getByRole('button', { name: '月台', exact: true }).click();
    await page.getByText('已载入提示词模板“月台”。').waitFor();
    expect(await page.getByLabel('创作描述').inputValue()).toBe('月台告别，长焦镜头');
    expect(await page.getByLabel('反向提示词（可选）').inputValue()).toBe('模糊');
    expect(await page.getByLabel('提示词风格').inputValue()).toBe('场景概念');
    expect(await page.getByRole('button', { name: '提示词库' }).count()).toBe(1); // the library closed

    await page.getByRole('button', { name: '提示词库' }).click();
    await page.getByRole('button', { name: '删除模板 月台' }).click();
    expect(await chips()).toEqual(['角色立绘', '场景概念']);
    await page.reload();
    await openLab(page, '图片生成');
    await page.getByRole('button', { name: '提示词库' }).click();
    expect(await chips()).toEqual(['角色立绘', '场景概念']);
  });

  test('references go to the model in the order the user arranged them', async () => {
    // an account without projects has nowhere to file an upload
    const newcomer = await openLabStudio(env);
    await openLab(newcomer.page, '图片生成');
    await newcomer.page.getByRole('button', { name: '添加参考图' }).click();
    await newcomer.page.getByRole('alert').getByText('请先在项目空间打开一个项目，再上传参考图。').waitFor();
    await newcomer.close();

    await openLab(page, '图片生成');
    const first = pngFile('第一张.png', 11);
    const second = pngFile('第二张.png', 22);
    await addReference(page, first);
    await page.locator('.reference-card').first().waitFor();
    await addReference(page, second);
    const cards = page.locator('.reference-card');
    await expect.poll(() => cards.count(), REFRESHED).toBe(2);
    expect(await cards.first().getByRole('button', { name: '‹' }).isDisabled()).toBe(true);

    await cards.nth(1).getByRole('button', { name: '‹' }).click();
    expect(await cards.locator('img').evaluateAll((images) => images.map((image) => image.getAttribute('alt')))).toEqual([
      '第二张.png',
      '第一张.png',
    ]);
    await page.getByRole('button', { name: '开始生成' }).click();
    await page.getByText('已生成 1 张图片并保存到本机素材库。').waitFor();

    const [generation] = await providerRequests(provider, 'POST', '/v1/images/generations');
    expect(generation.body?.image).toEqual([dataUrlOf(second), dataUrlOf(first)]);
    const { data } = await studio.session.call<{ data: { name: string }[] }>('GET', `/assets?projectId=${studio.projects[0].id}`);
    expect(data.map((asset) => asset.name)).toEqual(expect.arrayContaining(['生图参考 · 第一张.png', '生图参考 · 第二张.png']));
  });
});
