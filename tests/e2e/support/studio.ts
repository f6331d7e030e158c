import type { BrowserContext, Page, Route } from 'playwright-core';
import { expect } from 'vitest';
import { buildSettings } from '../../../build-settings';

export const UPDATE_MANIFEST_URL = buildSettings().UPDATE_MANIFEST_URL;

export interface Account {
  name: string;
  email: string;
  password: string;
}

let accounts = 0;
export function newAccount(name = '测试作者'): Account {
  accounts += 1;
  return { name, email: `writer${accounts}-${Date.now()}@example.com`, password: 'correct horse 1' };
}

/** Answers the update check for every page of the context; by default there is no manifest. */
export async function serveUpdateManifest(context: BrowserContext, manifest: (() => unknown) | null = null) {
  await context.unroute(`${UPDATE_MANIFEST_URL}*`);
  await context.route(`${UPDATE_MANIFEST_URL}*`, (route: Route) =>
    route.fulfill(
      manifest
        ? { status: 200, contentType: 'application/json', headers: { 'Access-Control-Allow-Origin': '*' }, body: JSON.stringify(manifest()) }
        : { status: 404, headers: { 'Access-Control-Allow-Origin': '*' }, body: '' },
    ),
  );
}

export async function openStudio(context: BrowserContext, origin: string): Promise<Page> {
  const page = await context.newPage();
  await page.goto(origin + '/');
  return page;
}

export async function register(page: Page, account: Account) {
  await page.getByRole('button', { name: '注册新账户' }).click();
  await page.getByLabel('昵称').fill(account.name);
  await page.getByLabel('邮箱').fill(account.email);
  await page.getByLabel('密码').fill(account.password);
  await page.getByRole('button', { name: '注册并登录' }).click();
  await expectSignedIn(page, account);
}

export async function signIn(page: Page, email: string, password: string) {
  await page.getByLabel('邮箱').fill(email);
  await page.getByLabel('密码').fill(password);
  await page.getByRole('button', { name: '登录', exact: true }).click();
}

export async function expectSignedIn(page: Page, account: Account) {
  await page.locator('.profile').getByText(account.name, { exact: true }).waitFor();
}

export async function expectSignInPage(page: Page) {
  await page.getByRole('heading', { name: '登录创作空间' }).waitFor();
}

/** A session token in the page's own storage: never there, in a browser or in the window. */
export function storedToken(page: Page): Promise<string | null> {
  return page.evaluate(() => window.localStorage.getItem('tovani-session'));
}

/** What a plain browser page keeps of its cookie session: only that it is signed in. */
export function signedInMark(page: Page): Promise<string | null> {
  return page.evaluate(() => window.localStorage.getItem('tovani-signed-in-v1'));
}

/** The service's session cookie in the browser's jar, if any. */
export async function sessionCookie(context: BrowserContext) {
  return (await context.cookies()).find((cookie) => cookie.name === 'tovani_session');
}

export async function activePage(page: Page): Promise<string> {
  return (await page.locator('.sidebar [aria-current="page"]').innerText()).trim();
}

export { expect };

/**
 * Makes the context's local storage able to refuse writes the way a full disk
 * does; `startFull` decides for the first load, `setStorageFull` later on.
 */
export async function allowFullStorage(context: BrowserContext, startFull = false) {
  await context.addInitScript((full: boolean) => {
    const page = window as unknown as { __storageFull: boolean };
    page.__storageFull = full;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key: string, value: string) {
      if (page.__storageFull) throw new DOMException(`Setting the value of '${key}' exceeded the quota.`, 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  }, startFull);
}

export function setStorageFull(page: Page, full: boolean) {
  return page.evaluate((value) => {
    (window as unknown as { __storageFull: boolean }).__storageFull = value;
  }, full);
}

/** Waits until the update check of the signed-in user has decided, banner or not. */
export async function updateCheckDone(page: Page) {
  await page.locator('.studio[data-update-check="done"]').waitFor();
}
