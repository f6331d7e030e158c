import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import { useServiceAndBrowser } from './support/environment';
import { APP_VERSION } from '../../build-settings';
import { UPDATE_MANIFEST_URL, expectSignedIn, newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();

// Versions around the application's own, whatever it is at the time.
const [major, minor] = APP_VERSION.split('.').map(Number);
const NEXT = `${major}.${minor + 1}.0`;
const NEXT_PATCH = `${major}.${minor + 1}.1`;

const banner = (page: Page) => page.getByRole('status').filter({ hasText: '发现新版本' });

/** Reloads and waits until the update check of the restored session has had its answer. */
async function reloadThroughUpdateCheck(page: Page) {
  const checked = page.waitForResponse((response) => response.url().startsWith(UPDATE_MANIFEST_URL));
  await page.reload();
  await checked;
  // Give the page a moment to draw whatever the answer caused.
  await page.waitForTimeout(300);
}

test('a newer version shows the banner; "稍后提醒" keeps that version away, a later one comes back', async () => {
  const context = env.browser.context;
  let offered = NEXT;
  await serveUpdateManifest(context, () => ({
    version: offered,
    downloadUrl: `https://downloads.example.com/tovani-${offered}.dmg`,
    notes: ['画布性能提升', '新增导出格式'],
  }));
  const page = await openStudio(context, env.server.origin);
  const account = newAccount();
  const check = page.waitForRequest((request) => request.url().startsWith(UPDATE_MANIFEST_URL));
  await register(page, account);
  expect((await check).url()).toMatch(new RegExp(`^${UPDATE_MANIFEST_URL.replace(/[.?]/g, '\\$&')}\\?t=\\d+$`));

  await banner(page).waitFor();
  const text = await banner(page).innerText();
  expect(text).toContain(`发现新版本 v${NEXT}`);
  expect(text).toContain(`当前版本 v${APP_VERSION}。下载完成后请退出软件并手动安装。`);
  expect(text).toContain('画布性能提升 · 新增导出格式');
  const download = banner(page).getByRole('link', { name: '下载更新' });
  await expect(download.getAttribute('href')).resolves.toBe(`https://downloads.example.com/tovani-${NEXT}.dmg`);
  await expect(download.getAttribute('target')).resolves.toBe('_blank');

  await banner(page).getByRole('button', { name: '稍后提醒' }).click();
  expect(await banner(page).count()).toBe(0);
  const dismissal = `tovani-update-dismissed:${APP_VERSION}:${NEXT}`;
  await expect(page.evaluate((key) => localStorage.getItem(key), dismissal)).resolves.toBe('1');

  await reloadThroughUpdateCheck(page);
  await expectSignedIn(page, account);
  expect(await banner(page).count()).toBe(0);

  offered = NEXT_PATCH;
  await reloadThroughUpdateCheck(page);
  await banner(page).getByText(`发现新版本 v${NEXT_PATCH}`).waitFor();
});

test.each([APP_VERSION, '0.0.0'])('a manifest offering %s shows no banner', async (version) => {
  const context = await env.browser.newContext();
  await serveUpdateManifest(context, () => ({ version, downloadUrl: 'https://downloads.example.com/x.dmg' }));
  const page = await openStudio(context, env.server.origin);
  const checked = page.waitForResponse((response) => response.url().startsWith(UPDATE_MANIFEST_URL));
  await register(page, newAccount());
  await checked;
  await page.waitForTimeout(300);
  expect(await banner(page).count()).toBe(0);
  await context.close();
});
