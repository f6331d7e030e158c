import { beforeAll, expect, test } from 'vitest';
import { openSignedIn, registerThroughApi, type ApiSession } from './support/accounts';
import { serviceCall } from './support/canvasPage';
import { useServiceAndBrowser } from './support/environment';
import {
  activePage,
  allowFullStorage,
  expectSignInPage,
  expectSignedIn,
  newAccount,
  openStudio,
  serveUpdateManifest,
  sessionCookie,
  signedInMark,
  signIn,
  storedToken,
} from './support/studio';

const env = useServiceAndBrowser();
// The first account of a service is its administrator; this file makes it
// before any test, so no test depends on which one runs first.
let admin: ApiSession;
beforeAll(async () => {
  admin = await registerThroughApi(env.server.origin, newAccount('lin 小雨'));
});

async function freshContext() {
  const context = await env.browser.newContext();
  await serveUpdateManifest(context);
  return context;
}

/** A context that starts with this session in place, as after an earlier run. */
async function returningContext(session: ApiSession) {
  const context = await env.browser.newContext({ storageState: await session.browserState() });
  await serveUpdateManifest(context);
  return context;
}

test('sign in: a wrong password shows the service message; the administrator gets the upper-case avatar; sign-out starts afresh', async () => {
  const context = await freshContext();
  const page = await openStudio(context, env.server.origin);

  await signIn(page, admin.account.email, 'not the password');
  await expect(page.getByRole('alert').innerText()).resolves.toBe('邮箱或密码错误');
  expect(await signedInMark(page)).toBeNull();
  expect(await sessionCookie(context)).toBeUndefined();

  await signIn(page, admin.account.email, admin.account.password);
  await expectSignedIn(page, admin.account);
  const profile = page.locator('.profile');
  await expect(profile.getByText('超级管理员').isVisible()).resolves.toBe(true);
  await expect(profile.locator('.avatar').innerText()).resolves.toBe('L');
  // The session is a cookie out of the page's reach; the page keeps only a mark.
  expect(await sessionCookie(context)).toMatchObject({ httpOnly: true, sameSite: 'Strict', path: '/api' });
  expect(await page.evaluate(() => document.cookie)).not.toContain('tovani_session');
  expect(await storedToken(page)).toBeNull();
  expect(await signedInMark(page)).toBe('1');
  await page.reload();
  await expectSignedIn(page, admin.account);

  await page.getByRole('button', { name: '退出' }).click();
  await expectSignInPage(page);
  expect(await signedInMark(page)).toBeNull();
  await expect.poll(() => sessionCookie(context)).toBeUndefined();
  await expect(page.getByLabel('密码').inputValue()).resolves.toBe('');
  await context.close();
});

test('register: the form buttons wait for the answer; a later account is a creator, named as typed in the user centre', async () => {
  const context = await freshContext();
  const page = await openStudio(context, env.server.origin);
  const account = newAccount('moon 作者');
  let release!: () => void;
  const held = new Promise<void>((done) => (release = done));
  await page.route('**/api/auth/register', async (route) => {
    await held;
    await route.continue();
  });

  await page.getByRole('button', { name: '注册新账户' }).click();
  await page.getByLabel('昵称').fill(account.name);
  await page.getByLabel('邮箱').fill(account.email);
  await page.getByLabel('密码').fill(account.password);
  await page.getByRole('button', { name: '注册并登录' }).click();
  await expect(page.getByRole('button', { name: '请稍候…' }).isDisabled()).resolves.toBe(true);
  await expect(page.getByRole('button', { name: '已有账户，返回登录' }).isDisabled()).resolves.toBe(true);
  release();

  await expectSignedIn(page, account);
  await expect(page.locator('.profile').getByText('创作者', { exact: true }).isVisible()).resolves.toBe(true);
  await page.getByRole('button', { name: '用户中心' }).click();
  await expect(page.locator('.account-avatar').innerText()).resolves.toBe('m');
  await expect(page.locator('.account-card .tag').innerText()).resolves.toBe('创作者版本');
  await context.close();
});

test('signing in again: the projects are there at once, and a workspace is only kept with a project that fits it', async () => {
  const studio = await openSignedIn(env, {
    projects: [
      { name: '深海第七区', type: '漫剧' },
      { name: '雾城旧事', type: '小说' },
    ],
  });
  const { page } = studio;
  const { account } = studio.session;
  const signOutAndIn = async () => {
    await page.getByRole('button', { name: '退出' }).click();
    await expectSignInPage(page);
    await signIn(page, account.email, account.password);
    await expectSignedIn(page, account);
  };

  // Kept page without a project behind it: the user centre counts the projects without a visit to the project space.
  await page.getByRole('button', { name: '用户中心' }).click();
  await signOutAndIn();
  expect(await activePage(page)).toBe('用户中心');
  const figure = page.locator('.figures div', { hasText: 'SQLite 项目' }).locator('dd');
  await expect(figure.innerText()).resolves.toBe('2');

  // The comic project is opened on the canvas; after signing in again the
  // newest project (the novel) is current, which the canvas does not take.
  await page.getByRole('button', { name: '项目空间' }).click();
  await page.locator('.project-card', { hasText: '深海第七区' }).click();
  await page.getByRole('heading', { name: '无限画布' }).waitFor();
  // Listed first, and current after signing in, is the project changed last. The canvas
  // stores what it loaded, which makes the comic the last changed; once that has landed,
  // the novel is changed after it.
  const listedFirst = async () => (await serviceCall(page, env.server.origin, '/projects')).data[0].name;
  await expect.poll(listedFirst, { timeout: 15_000 }).toBe('深海第七区');
  await serviceCall(page, env.server.origin, `/projects/${studio.projects[1].id}/creative-state`, {
    method: 'PUT',
    body: { brief: '雾城' },
  });
  await signOutAndIn();
  expect(await activePage(page)).toBe('项目空间');
  await page.locator('.project-card[aria-current="true"]', { hasText: '雾城旧事' }).waitFor();
  expect(await page.getByText('请先准备项目').count()).toBe(0);
  await studio.close();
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

test('a server fault while the session is checked keeps the session and offers a retry', async () => {
  const session = await registerThroughApi(env.server.origin);
  const context = await returningContext(session);
  await context.route('**/api/auth/me', (route) => route.fulfill({ status: 502, body: '' }));
  const page = await openStudio(context, env.server.origin);

  const failure = page.getByRole('alert');
  await failure.getByText('无法恢复登录状态').waitFor();
  await expect(failure.innerText()).resolves.toContain('请求失败 502，请稍后重试。');
  expect(await signedInMark(page)).toBe('1');

  await context.unroute('**/api/auth/me');
  await page.getByRole('button', { name: '重试' }).click();
  await expectSignedIn(page, session.account);
  await context.close();
  await session.dispose();
});

test('a full local storage during the boot ends it with a message instead of hanging', async () => {
  const session = await registerThroughApi(env.server.origin);
  const context = await returningContext(session);
  await allowFullStorage(context, true);
  const page = await openStudio(context, env.server.origin);

  const failure = page.getByRole('alert');
  await failure.getByText('无法恢复登录状态').waitFor();
  await expect(failure.innerText()).resolves.toContain('本机存储空间已满');
  await page.getByRole('button', { name: '重新登录' }).click();
  await expectSignInPage(page);
  await context.close();
  await session.dispose();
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

test('a password change keeps this session and ends the one on another device', async () => {
  const here = await openSignedIn(env, { name: '双端用户' });
  const { account } = here.session;
  // The second device signs in on its own, with its own session.
  const second = await freshContext();
  const there = await openStudio(second, env.server.origin);
  await signIn(there, account.email, account.password);
  await expectSignedIn(there, account);

  const page = here.page;
  await page.getByRole('button', { name: '用户中心' }).click();
  await page.getByLabel('当前密码').fill('wrong password');
  await page.getByLabel('新密码').fill('a new password 2');
  await page.getByRole('button', { name: '修改密码' }).click();
  const result = page.getByRole('status');
  await expect(result.innerText()).resolves.toBe('当前密码不正确');
  // A failure is shown as one, not in the colour of a success.
  await expect(result.getAttribute('class')).resolves.toContain('failed');
  await expect(page.getByLabel('新密码').inputValue()).resolves.toBe('a new password 2');

  await page.getByLabel('当前密码').fill(account.password);
  await page.getByRole('button', { name: '修改密码' }).click();
  await page.getByText('密码已修改，其他登录会话已失效。').waitFor();
  await expect(result.getAttribute('class')).resolves.not.toContain('failed');
  await expect(page.getByLabel('当前密码').inputValue()).resolves.toBe('');

  await there.reload();
  await expectSignInPage(there);
  expect(await signedInMark(there)).toBeNull();

  await page.reload();
  await expectSignedIn(page, account);

  await signIn(there, account.email, 'a new password 2');
  await expectSignedIn(there, account);
  await here.close();
  await second.close();
});
