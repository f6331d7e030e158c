import type { BrowserContext, Page } from 'playwright-core';

// Sets up accounts, provider settings and projects straight through the
// service's API, for tests whose subject is a page further in.

export async function callApi<T = unknown>(origin: string, token: string, method: string, path: string, body?: unknown): Promise<T> {
  const response = await fetch(`${origin}/api${path}`, {
    method,
    headers: {
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
      ...(body === undefined ? {} : { 'Content-Type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
  return (text ? JSON.parse(text) : {}) as T;
}

let registered = 0;

/** Registers a fresh account and returns its session token. */
export async function registerThroughApi(origin: string, name = '测试创作者'): Promise<string> {
  registered += 1;
  const answer = await callApi<{ token: string }>(origin, '', 'POST', '/auth/register', {
    name,
    email: `api-user${registered}-${Date.now()}@example.com`,
    password: 'correct horse 42',
  });
  return answer.token;
}

export interface ModelChoice {
  image?: string[];
  video?: string[];
  chat?: string[];
}

/** Saves a provider key and model lists on the service, as the settings page would. */
export async function saveProviderModels(origin: string, token: string, models: ModelChoice) {
  const { chat = [], image = [], video = [] } = models;
  await callApi(origin, token, 'PUT', '/provider/models', {
    apiKey: 'sk-e2e-key',
    chatModel: chat[0] ?? '',
    imageModel: image[0] ?? '',
    videoModel: video[0] ?? '',
    chatModels: chat,
    imageModels: image,
    videoModels: video,
  });
}

export async function createProjectThroughApi(origin: string, token: string, name: string, type = '漫剧'): Promise<string> {
  return (await callApi<{ id: string }>(origin, token, 'POST', '/projects', { name, type })).id;
}

/**
 * Opens the studio in the context already signed in with `token` and with the
 * given model lists in the studio's stored settings.
 */
export async function openSignedInStudio(context: BrowserContext, origin: string, token: string, models: ModelChoice = {}): Promise<Page> {
  const page = await context.newPage();
  await page.goto(origin + '/');
  const settings = {
    baseUrl: '',
    apiKey: '',
    chatModel: models.chat?.[0] ?? '',
    imageModel: models.image?.[0] ?? '',
    videoModel: models.video?.[0] ?? '',
    chatModels: models.chat ?? [],
    imageModels: models.image ?? [],
    videoModels: models.video ?? [],
  };
  await page.evaluate(
    ([sessionToken, record]) => {
      localStorage.setItem('tovani-session', sessionToken);
      localStorage.setItem('tovani-studio-v1', record);
    },
    [token, JSON.stringify({ version: 3, state: { user: null, projects: [], currentProjectId: '', chapters: [], settings } })],
  );
  await page.reload();
  await page.locator('.profile').waitFor();
  return page;
}
