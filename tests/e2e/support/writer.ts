import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import type { ApiSession } from './accounts';

export interface ChapterRecord {
  id: string;
  title: string;
  content: string;
  sortOrder: number;
}

/** Opens a project from the project space; a novel or script project lands on its writer page. */
export async function openProject(page: Page, name: string, heading: '长篇小说' | '漫剧剧本') {
  await page.getByRole('button', { name: '项目空间' }).click();
  await page.getByRole('article', { name }).click();
  await page.getByRole('heading', { name: heading, level: 1 }).waitFor();
}

export const editor = {
  title: (page: Page) => page.getByRole('textbox', { name: '章节标题' }),
  text: (page: Page) => page.getByRole('textbox', { name: '正文' }),
  entries: (page: Page) => page.locator('.chapter-entry'),
  shownEntry: (page: Page) => page.locator('.chapter-entry[aria-current="true"]'),
  saveLine: (page: Page) => page.locator('.page-head .save-state [role="status"]'),
  footerLine: (page: Page) => page.locator('.editor-footer .save-state'),
};

export async function chapterList(page: Page): Promise<string[]> {
  return (await editor.entries(page).allInnerTexts()).map((text) => text.replace(/\s+/g, ' ').trim());
}

export function listChapters(session: ApiSession, projectId: string) {
  return session.call<{ data: ChapterRecord[] }>('GET', `/projects/${projectId}/chapters`).then((answer) => answer.data);
}

/** Waits until the service holds the chapter texts, in this order. */
export async function expectStored(session: ApiSession, projectId: string, contents: string[]) {
  await expect.poll(async () => (await listChapters(session, projectId)).map((chapter) => chapter.content), { timeout: 10_000 }).toEqual(contents);
}

/** Holds every request matching `url` until `release` is called; the requests seen so far are counted. */
export async function holdRequests(page: Page, url: string, method: string) {
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  let held = 0;
  await page.route(url, async (route) => {
    if (route.request().method() !== method) return route.fallback();
    held += 1;
    await released;
    await route.fallback().catch(() => undefined);
  });
  return { release, held: () => held };
}
