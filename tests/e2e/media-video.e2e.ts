import type { Page } from 'playwright-core';
import { afterEach, beforeEach, describe, expect, test } from 'vitest';
import type { SignedInStudio } from './support/accounts';
import { useServiceWithFakeProvider } from './support/fakeProvider';
import { addReference, dataUrlOf, firstBadge, historyRows, openLab, openLabStudio, pngFile, providerRequests, REFRESHED } from './support/mediaLab';

const { env, provider } = useServiceWithFakeProvider();

let studio: SignedInStudio;
let page: Page;

/** A fresh account with one project, which the project space makes current. */
beforeEach(async () => {
  await provider.control('reset');
  studio = await openLabStudio(env, [{ name: '末班车', type: '漫剧' }]);
  page = studio.page;
});

afterEach(async () => {
  await studio?.close();
});

interface ListedTask {
  id: string;
  status: string;
  result: { url?: string } | null;
}

async function newestVideoTask(): Promise<ListedTask> {
  const { data } = await studio.session.call<{ data: (ListedTask & { kind: string })[] }>('GET', '/tasks');
  return data.find((task) => task.kind === 'video')!;
}

const pending = () => page.locator('.pending-item');
const previewVideo = () => page.locator('.preview-stage video');

/** Starts a video that the provider keeps in progress until released, and waits until the page lists it. */
async function startHeldVideo(prompt: string) {
  await provider.control('video', { hold: true });
  await page.getByLabel('创作描述').fill(prompt);
  await page.getByRole('button', { name: '开始生成' }).click();
  await page.locator('.pending-panel').getByText('1 个任务').waitFor();
}

describe('video page against the service and the fake provider', () => {
  test('a run with a first frame ends in a playable preview', async () => {
    await openLab(page, '视频生成');
    expect(await page.getByText('未添加首帧参考图').count()).toBe(1);
    await addReference(page, pngFile('首帧甲.png', 3));
    await page.getByText('已添加：首帧甲.png').waitFor();
    // a second upload replaces the first frame
    const frame = pngFile('首帧乙.png', 4);
    await addReference(page, frame);
    await page.getByText('已添加：首帧乙.png').waitFor();
    expect(await page.getByAltText('视频参考图').getAttribute('src')).toBe(dataUrlOf(frame));

    await page.getByRole('button', { name: '9:16' }).click();
    expect(await page.getByLabel('输出尺寸').innerText()).toBe('720 × 1280');
    await page.getByLabel('时长').selectOption('8');
    await page.getByLabel('镜头运动').selectOption('orbit');
    await page.getByRole('button', { name: '开始生成' }).click();

    await page.getByRole('status').getByText(/^视频任务 \S+ 已提交，后台会自动更新。$/).waitFor();
    await expect
      .poll(() => previewVideo().evaluate((video: HTMLVideoElement) => video.readyState >= 1 && video.duration > 0), REFRESHED)
      .toBe(true);
    expect(await previewVideo().getAttribute('controls')).not.toBeNull();
    expect(await page.getByText('9:16 · sora-2').count()).toBe(1);

    const [created] = await providerRequests(provider, 'POST', '/v1/videos');
    expect(created.body).toMatchObject({ model: 'sora-2', seconds: '8', size: '720x1280', camera_motion: 'orbit', input_reference: dataUrlOf(frame) });
  });

  test('a long video stays listed across leaving the page and a reload, and lands in the preview by itself', async () => {
    await openLab(page, '视频生成');
    await startHeldVideo('长镜头：末班车驶过雨夜');
    await expect.poll(() => pending().locator('.pending-progress').innerText(), REFRESHED).toMatch(/^[1-9]\d*%$/);

    // leaving the page and coming back finds it still under way
    await page.getByRole('button', { name: 'AI 对话' }).click();
    await openLab(page, '视频生成');
    await pending().first().waitFor();
    expect(await pending().first().getByText('长镜头：末班车驶过雨夜').count()).toBe(1);

    // so does a restart of the page
    await page.reload();
    await openLab(page, '视频生成');
    await pending().first().waitFor();
    expect(await firstBadge(page).innerText()).toMatch(/^\d+%$/);

    await provider.control('release');
    await expect.poll(() => firstBadge(page).innerText(), REFRESHED).toBe('已完成');
    expect(await pending().count()).toBe(0);
    const task = await newestVideoTask();
    await expect.poll(() => previewVideo().getAttribute('src'), REFRESHED).toBe(task.result!.url);
  });

  test('a pending video is cancelled from the pending panel and can be generated again', async () => {
    await openLab(page, '视频生成');
    await startHeldVideo('将被取消的镜头');
    // a fresh page: no run of its own is waiting on the task
    await page.reload();
    await openLab(page, '视频生成');
    await pending().first().getByRole('button', { name: '取消' }).click();

    await page.getByRole('status').getByText('视频任务已取消。').waitFor();
    await expect.poll(() => pending().count(), REFRESHED).toBe(0);
    expect(await firstBadge(page).innerText()).toMatch(/^\d+%$/);
    expect((await newestVideoTask()).status).toBe('cancelled');

    await historyRows(page).first().click();
    const dialog = page.getByRole('dialog', { name: '生成任务详情' });
    expect(await dialog.getByText('cancelled', { exact: true }).count()).toBe(1);
    expect(await dialog.getByRole('button', { name: '取消任务' }).count()).toBe(0);
    await provider.control('release');
    await dialog.getByRole('button', { name: '重新生成' }).click();
    await page.getByRole('status').getByText(/^已重新提交视频任务 \S+。$/).waitFor();
    await expect.poll(() => firstBadge(page).innerText(), REFRESHED).toBe('已完成');
  });
});
