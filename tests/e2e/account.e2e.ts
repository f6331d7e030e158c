import { expect, test } from 'vitest';
import { useServiceAndBrowser } from './support/environment';
import {
  expectSignInPage,
  expectSignedIn,
  newAccount,
  openStudio,
  register,
  serveUpdateManifest,
  sessionCookie,
  signedInMark,
  signIn,
  storedToken,
} from './support/studio';

const env = useServiceAndBrowser();

async function freshContext() {
  const context = await env.browser.newContext();
  await serveUpdateManifest(context);
  return context;
}

test('register, sign out and sign in again; a wrong password shows the service message', async () => {
  const context = await freshContext();
  const page = await openStudio(context, env.server.origin);
  const account = newAccount('lin 小雨');

  await register(page, account);
  const profile = page.locator('.profile');
  await expect(profile.getByText('超级管理员').isVisible()).resolves.toBe(true);
  await expect(profile.locator('.avatar').innerText()).resolves.toBe('L');
  // The session is a cookie out of the page's reach; the page keeps only a mark.
  const cookie = await sessionCookie(context);
  expect(cookie).toMatchObject({ httpOnly: true, sameSite: 'Strict', path: '/api' });
  expect(await page.evaluate(() => document.cookie)).not.toContain('tovani_session');
  expect(await storedToken(page)).toBeNull();
  expect(await signedInMark(page)).toBe('1');
  await page.reload();
  await expectSignedIn(page, account);

  await page.getByRole('button', { name: '退出' }).click();
  await expectSignInPage(page);
  expect(await signedInMark(page)).toBeNull();
  await expect.poll(() => sessionCookie(context)).toBeUndefined();
  // The sign-in page starts afresh: empty password, no error.
  await expect(page.getByLabel('密码').inputValue()).resolves.toBe('');

  await signIn(page, account.email, 'not the password');
  await expect(page.getByRole('alert').innerText()).resolves.toBe('邮箱或密码错误');
  expect(await signedInMark(page)).toBeNull();

  await signIn(page, account.email, account.password);
  await expectSignedIn(page, account);
  await context.close();
});

test('a later account is a creator, with the name unchanged in the user centre', async () => {
  const context = await freshContext();
  const page = await openStudio(context, env.server.origin);
  const account = newAccount('moon 作者');
  await register(page, account);
  await expect(page.locator('.profile').getByText('创作者', { exact: true }).isVisible()).resolves.toBe(true);

  await page.getByRole('button', { name: '用户中心' }).click();
  await expect(page.locator('.account-avatar').innerText()).resolves.toBe('m');
  await expect(page.locator('.account-card .tag').innerText()).resolves.toBe('创作者版本');
  await context.close();
});

test('a password change keeps this session and ends the one on another device', async () => {
  const first = await freshContext();
  const second = await freshContext();
  const account = newAccount('双端用户');
  const here = await openStudio(first, env.server.origin);
  await register(here, account);
  const there = await openStudio(second, env.server.origin);
  await signIn(there, account.email, account.password);
  await expectSignedIn(there, account);

  await here.getByRole('button', { name: '用户中心' }).click();
  await here.getByLabel('当前密码').fill('wrong password');
  await here.getByLabel('新密码').fill('a new password 2');
  await here.getByRole('button', { name: '修改密码' }).click();
  await expect(here.getByRole('status').innerText()).resolves.toBe('当前密码不正确');
  await expect(here.getByLabel('新密码').inputValue()).resolves.toBe('a new password 2');

  await here.getByLabel('当前密码').fill(account.password);
  await here.getByRole('button', { name: '修改密码' }).click();
  await here.getByText('密码已修改，其他登录会话已失效。').waitFor();
  await expect(here.getByLabel('当前密码').inputValue()).resolves.toBe('');

  await there.reload();
  await expectSignInPage(there);
  expect(await signedInMark(there)).toBeNull();

  await here.reload();
  await expectSignedIn(here, account);

  await signIn(there, account.email, 'a new password 2');
  await expectSignedIn(there, account);
  await first.close();
  await second.close();
});

test('without a session no request is made; a session that the service rejects is forgotten', async () => {
  const context = await freshContext();
  const apiRequests: string[] = [];
  context.on('request', (request) => request.url().includes('/api/') && apiRequests.push(request.url()));
  const page = await openStudio(context, env.server.origin);
  await expectSignInPage(page);
  await page.waitForLoadState('networkidle');
  expect(apiRequests).toEqual([]);
  // A token an earlier version kept in the clear is dropped without being used.
  await page.evaluate(() => window.localStorage.setItem('tovani-session', 'a'.repeat(64)));
  await page.reload();
  await expectSignInPage(page);
  await page.waitForLoadState('networkidle');
  expect(apiRequests).toEqual([]);
  expect(await storedToken(page)).toBeNull();
  // A mark without a live cookie behind it.
  await page.evaluate(() => window.localStorage.setItem('tovani-signed-in-v1', '1'));
  const me = page.waitForResponse((response) => response.url().endsWith('/api/auth/me'));
  await page.reload();
  expect((await me).status()).toBe(401);
  await expectSignInPage(page);
  expect(await signedInMark(page)).toBeNull();
  await context.close();
});

test('with the service unreachable the boot screen stays through 24 health checks, then sign-in with the session kept', async () => {
  const context = await freshContext();
  const page = await openStudio(context, env.server.origin);
  await expectSignInPage(page);
  await page.evaluate(() => window.localStorage.setItem('tovani-signed-in-v1', '1'));
  let checks = 0;
  // Both the page's own /api and the cloud root it falls back to are cut off.
  await page.route('**/api/health', (route) => {
    checks += 1;
    return route.abort('connectionrefused');
  });
  const started = Date.now();
  await page.reload();
  await page.getByText('正在连接本地创作服务…').waitFor();
  await expectSignInPage(page);
  expect(Date.now() - started).toBeGreaterThanOrEqual(24 * 250);
  // Each check tries the page's own root and then the cloud root once.
  expect(checks).toBe(48);
  expect(await signedInMark(page)).toBe('1');
  await context.close();
});
