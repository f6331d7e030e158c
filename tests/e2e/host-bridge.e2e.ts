import { expect, test } from 'vitest';
import { buildSettings } from '../../build-settings';
import { useServiceAndBrowser } from './support/environment';
import { expectSignInPage, expectSignedIn, newAccount, register, serveUpdateManifest, storedToken } from './support/studio';

// Stands in for the desktop host: a command bridge whose relay and keyring
// live in this test process, in front of the real service.

const env = useServiceAndBrowser();

interface RelayRequest {
  method: string;
  path: string;
  body: string | null;
  authorization: string;
  idempotencyKey: string | null;
}

/**
 * A context whose pages carry a stand-in host bridge; the keyring may be
 * missing. Requests that `loseAnswer` picks are carried out by the service,
 * and then the relay fails the way the host reports a lost answer.
 */
async function hostContext(keyringWorks: boolean, loseAnswer: (request: RelayRequest) => boolean = () => false) {
  const context = await env.browser.newContext();
  await serveUpdateManifest(context);
  const keyring = new Map<string, string>();
  const relayed: RelayRequest[] = [];

  await context.exposeFunction('__testRelay', async (request: RelayRequest) => {
    relayed.push(request);
    const headers: Record<string, string> = {};
    if (request.body !== null) headers['Content-Type'] = 'application/json';
    if (request.authorization) headers.Authorization = request.authorization;
    if (request.idempotencyKey) headers['Idempotency-Key'] = request.idempotencyKey;
    const answer = await fetch(`${env.server.origin}/api${request.path}`, { method: request.method, headers, body: request.body ?? undefined });
    if (loseAnswer(request)) throw new Error('读取云端响应失败：Connection reset by peer');
    return { status: answer.status, body: await answer.text() };
  });
  await context.exposeFunction('__testKeyring', (name: string, args: { key: string; value?: string }) => {
    if (!keyringWorks) throw new Error('没有可用的系统密钥环服务');
    if (name === 'credential_get') return keyring.get(args.key) ?? null;
    if (name === 'credential_set') keyring.set(args.key, args.value!);
    if (name === 'credential_delete') keyring.delete(args.key);
    return null;
  });
  await context.addInitScript(() => {
    const page = window as any;
    page.__TOVANI_HOST__ = {
      invoke(name: string, args: any) {
        if (name === 'cloud_request') return page.__testRelay(args.request);
        if (name.startsWith('credential_')) return page.__testKeyring(name, args);
        return Promise.reject(new Error(`unknown command ${name}`));
      },
    };
  });
  const direct: string[] = [];
  context.on('request', (request) => request.url().includes('/api/') && direct.push(request.url()));
  const page = await context.newPage();
  await page.goto(env.server.origin + '/');
  return { context, page, keyring, relayed, direct };
}

test('inside the host, sign-in runs through the relay and the token lives only in the keyring', async () => {
  const { context, page, keyring, relayed, direct } = await hostContext(true);
  const account = newAccount();
  await register(page, account);

  const token = keyring.get('tovani-session');
  expect(token).toMatch(/.+/);
  expect(await storedToken(page)).toBeNull();
  expect(relayed[0]).toEqual({
    method: 'POST',
    path: '/auth/register',
    body: JSON.stringify({ name: account.name, email: account.email, password: account.password }),
    authorization: '',
    idempotencyKey: expect.stringMatching(/^[0-9a-f]{32}$/),
  });

  await page.reload();
  await expectSignedIn(page, account);
  expect(relayed.filter((request) => request.path === '/auth/me').at(-1)?.authorization).toBe(`Bearer ${token}`);

  await page.getByRole('button', { name: '退出' }).click();
  await expectSignInPage(page);
  await expect.poll(() => relayed.some((request) => request.path === '/auth/logout')).toBe(true);
  expect(keyring.has('tovani-session')).toBe(false);
  expect(direct).toEqual([]);
  await context.close();
});

test('without a keyring the token is kept for this run only, never in the page storage', async () => {
  const { context, page, relayed } = await hostContext(false);
  const account = newAccount();
  await register(page, account);
  expect(await storedToken(page)).toBeNull();
  // Signed in for this run: requests carry the token.
  await page.getByRole('button', { name: '项目空间' }).click();
  await expect.poll(() => relayed.filter((request) => request.path === '/projects').at(-1)?.authorization).toMatch(/^Bearer .+/);

  await page.reload();
  await expectSignInPage(page);
  await context.close();
});

test('a write whose relayed answer was lost goes out again directly and is carried out once', async () => {
  const { context, page, relayed, keyring } = await hostContext(true, (request) => request.method === 'POST' && request.path === '/projects');
  // The window's direct requests go to the build's cloud origin: here, this test's service.
  const cloud = buildSettings().REMOTE_BACKEND_ORIGIN;
  const repeats: Array<{ key: string | undefined; replayed: string | undefined }> = [];
  await context.route(`${cloud}/api/projects`, async (route) => {
    const response = await route.fetch({ url: route.request().url().replace(cloud, env.server.origin) });
    repeats.push({ key: route.request().headers()['idempotency-key'], replayed: response.headers()['idempotent-replayed'] });
    await route.fulfill({ response });
  });
  await register(page, newAccount());

  await page.getByRole('button', { name: '新建项目' }).click();
  await page.getByRole('textbox', { name: '项目名称' }).fill('只建一次');
  await page.getByRole('button', { name: '创建并进入工作台' }).click();
  await expect.poll(() => repeats.length).toBe(1);

  const relayedKey = relayed.find((request) => request.method === 'POST' && request.path === '/projects')?.idempotencyKey;
  expect(relayedKey).toMatch(/^[0-9a-f]{32}$/);
  expect(repeats).toEqual([{ key: relayedKey, replayed: 'true' }]);
  const listed = await fetch(`${env.server.origin}/api/projects`, { headers: { Authorization: `Bearer ${keyring.get('tovani-session')}` } });
  expect((await listed.json()).data.map((project: { name: string }) => project.name)).toEqual(['只建一次']);
  await context.close();
});
