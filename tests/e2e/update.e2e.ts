import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import { openSignedIn } from './support/accounts';
import { useServiceAndBrowser } from './support/environment';
import { UPDATE_MANIFEST_URL, expectSignedIn, newAccount, openStudio, register, serveUpdateManifest, updateCheckDone } from './support/studio';
import { APP_VERSION } from '../../build-settings';

const env = useServiceAndBrowser();

// Versions around the application's own, whatever it is at the time.
const [major, minor] = APP_VERSION.split('.').map(Number);
const NEXT = `${major}.${minor + 1}.0`;
const NEXT_PATCH = `${major}.${minor + 1}.1`;
// For 0.2 this is v0.10.0: newer only when compared as numbers, not as text.
const LONGER_MINOR = `v${major}.${minor + 8}.0`;

const banner = (page: Page) => page.getByRole('status').filter({ hasText: '发现新版本' });

async function reloadThroughUpdateCheck(page: Page) {
  await page.reload();
  await updateCheckDone(page);
}

test('a newer version shows the banner; "稍后提醒" keeps that version away, a later one comes back', async () => {
  const context = await env.browser.newContext();
  let offered = NEXT;
  await serveUpdateManifest(context, () => ({
    version: offered,
    downloadUrl: `https://downloads.example.com/tovani-${offered}.dmg`,
    notes: ['画布性能提升', '新增导出格式'],
  }));
  // The check runs when a user becomes signed in, so this test signs up through the page.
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
  await expect(page.evaluate((key) => localStorage.getItem(key), `tovani-update-dismissed:${APP_VERSION}:${NEXT}`)).resolves.toBe('1');

  await reloadThroughUpdateCheck(page);
  await expectSignedIn(page, account);
  expect(await banner(page).count()).toBe(0);

  offered = NEXT_PATCH;
  await reloadThroughUpdateCheck(page);
  await banner(page).getByText(`发现新版本 v${NEXT_PATCH}`).waitFor();
  await context.close();
});

test.each([
  [APP_VERSION, null],
  ['0.0.0', null],
  [LONGER_MINOR, `发现新版本 ${LONGER_MINOR}`],
])('a manifest offering %s: %s', async (version, heading) => {
  const { page, close } = await openSignedIn(env, { manifest: () => ({ version, downloadUrl: 'https://downloads.example.com/x.dmg' }) });
  await updateCheckDone(page);
  if (heading === null) expect(await banner(page).count()).toBe(0);
  else expect((await banner(page).locator('strong').innerText()).trim()).toBe(heading);
  await close();
});
