import { expect, test } from 'vitest';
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
}

/** A context whose pages carry a stand-in host bridge; the keyring may be missing. */
async function hostContext(keyringWorks: boolean) {
  const context = await env.browser.newContext();
  await serveUpdateManifest(context);
  const keyring = new Map<string, string>();
  const relayed: RelayRequest[] = [];

  await context.exposeFunction('__testRelay', async (request: RelayRequest) => {
    relayed.push(request);
    const headers: Record<string, string> = {};
    if (request.body !== null) headers['Content-Type'] = 'application/json';
    if (request.authorization) headers.Authorization = request.authorization;
    const answer = await fetch(`${env.server.origin}/api${request.path}`, { method: request.method, headers, body: request.body ?? undefined });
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
