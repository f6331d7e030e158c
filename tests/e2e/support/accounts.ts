import { request, type APIRequestContext, type BrowserContext, type Page } from 'playwright-core';
import type { TestEnvironment } from './environment';
import { newAccount, serveUpdateManifest, type Account } from './studio';

export interface SignedInUser {
  id: string;
  name: string;
  email: string;
  role: 'admin' | 'creator';
}

export interface ProjectSeed {
  name: string;
  type: '漫剧' | '小说' | '剧本';
}

export interface ProjectRecord extends ProjectSeed {
  id: string;
}

/** A service session opened through the API, the way a test sets up what it does not test. */
export interface ApiSession {
  account: Account;
  token: string;
  user: SignedInUser;
  /** Calls the service as this user; fails the test on an error status. */
  call<T = unknown>(method: string, path: string, body?: unknown): Promise<T>;
  /** Cookies and storage a browser page of the service needs to start signed in as this user. */
  browserState(): Promise<Awaited<ReturnType<APIRequestContext['storageState']>>>;
  dispose(): Promise<void>;
}

async function ok<T>(answer: Awaited<ReturnType<APIRequestContext['get']>>, what: string): Promise<T> {
  if (!answer.ok()) throw new Error(`${what}: ${answer.status()} ${await answer.text()}`);
  return (await answer.json()) as T;
}

/** Registers a fresh account through the API. */
export async function registerThroughApi(origin: string, account: Account = newAccount()): Promise<ApiSession> {
  const api = await request.newContext({ baseURL: origin });
  const { token, user } = await ok<{ token: string; user: SignedInUser }>(
    await api.post('/api/auth/register', { data: account }),
    'register',
  );
  const headers = { Authorization: `Bearer ${token}` };
  return {
    account,
    token,
    user,
    async call<T>(method: string, path: string, body?: unknown) {
      return ok<T>(await api.fetch(`/api${path}`, { method, headers, data: body }), `${method} ${path}`);
    },
    async browserState() {
      // What a page served by the service holds after signing in: the session
      // cookie (the service takes the same token there) and the signed-in mark.
      const cookie = {
        name: 'tovani_session',
        value: token,
        domain: new URL(origin).hostname,
        path: '/api',
        expires: -1,
        httpOnly: true,
        secure: false,
        sameSite: 'Strict' as const,
      };
      return { cookies: [cookie], origins: [{ origin, localStorage: [{ name: 'tovani-signed-in-v1', value: '1' }] }] };
    },
    dispose: () => api.dispose(),
  };
}

export interface SignedInStudio {
  session: ApiSession;
  projects: ProjectRecord[];
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

export interface SignedInOptions {
  /** Runs on the new context before the studio is opened (routes, init scripts). */
  prepare?: (context: BrowserContext) => Promise<void>;
  name?: string;
  /** Created through the API in this order, so the last one is listed first. */
  projects?: ProjectSeed[];
  /** The update manifest to answer with; none by default. */
  manifest?: () => unknown;
  viewport?: { width: number; height: number };
}

/**
 * A new account (through the API), its projects, and a browser context of its
 * own whose first page shows the studio signed in. Nothing is shared with
 * other tests, so tests do not depend on each other's order.
 */
export async function openSignedIn(env: TestEnvironment, options: SignedInOptions = {}): Promise<SignedInStudio> {
  const session = await registerThroughApi(env.server.origin, newAccount(options.name));
  const projects: ProjectRecord[] = [];
  for (const seed of options.projects ?? []) projects.push(await session.call<ProjectRecord>('POST', '/projects', seed));
  const context = await env.browser.newContext({
    storageState: await session.browserState(),
    ...(options.viewport ? { viewport: options.viewport } : {}),
  });
  await serveUpdateManifest(context, options.manifest ?? null);
  await options.prepare?.(context);
  const page = await context.newPage();
  await page.goto(env.server.origin + '/');
  await page.locator('.profile').getByText(session.account.name, { exact: true }).waitFor();
  return {
    session,
    projects,
    context,
    page,
    async close() {
      await context.close();
      await session.dispose();
    },
  };
}
