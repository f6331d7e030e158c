import { readFile, writeFile } from 'node:fs/promises';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { useServiceAndBrowser } from './support/environment';
import { activePage, newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();
let page: Page;
const scratch = mkdtempSync(join(tmpdir(), 'tovani-projects-e2e-'));

beforeAll(async () => {
  await serveUpdateManifest(env.browser.context);
  page = await openStudio(env.browser.context, env.server.origin);
  await register(page, newAccount());
});

afterAll(async () => {
  rmSync(scratch, { recursive: true, force: true });
});

const cards = () => page.locator('.project-card');
const cardNames = () => page.locator('.project-card h3').allInnerTexts();

async function createProject(name: string, type: string) {
  await page.getByRole('button', { name: '新建项目' }).click();
  await page.getByRole('textbox', { name: '项目名称' }).fill(name);
  await page.getByRole('radio', { name: type }).click();
  await page.getByRole('button', { name: '创建并进入工作台' }).click();
}

/** Runs an action that should raise a blocking alert and returns the alert's text. */
async function alertOf(action: () => Promise<unknown>): Promise<string> {
  const dialog = page.waitForEvent('dialog');
  await action();
  const shown = await dialog;
  const text = shown.message();
  await shown.dismiss();
  return text;
}

test('the project space starts empty, and a workspace without a project sends the user back with a notice', async () => {
  await page.getByRole('heading', { name: '项目空间' }).waitFor();
  expect(await cards().count()).toBe(0);
  await page.getByRole('button', { name: '无限画布' }).click();
  await page.getByText('请先在项目空间新建或导入项目，再进入这个工作区。').waitFor();
  expect(await activePage(page)).toBe('项目空间');
  await page.getByRole('button', { name: '知道了' }).click();
  expect(await page.getByText('请先准备项目').count()).toBe(0);
});

test.each([
  ['深海第七区', '漫剧', '无限画布'],
  ['雾城旧事', '小说', '长篇小说'],
  ['夜航', '剧本', '漫剧剧本'],
])('creating the %s project of type %s lands on %s', async (name, type, workspace) => {
  await page.getByRole('button', { name: '项目空间' }).click();
  await createProject(name, type);
  await page.locator('.sidebar [aria-current="page"]', { hasText: workspace }).waitFor();
  expect(await activePage(page)).toBe(workspace);
  await page.getByText(workspace === '无限画布' ? '无限画布工作区' : '页面尚在开发中').waitFor();

  await page.getByRole('button', { name: '项目空间' }).click();
  await page.locator('.project-card h3', { hasText: name }).waitFor();
  expect((await cardNames())[0]).toBe(name);
});

test('a blank name creates nothing and keeps the dialog; closing keeps the typed name', async () => {
  await page.getByRole('button', { name: '新建项目' }).click();
  const nameField = page.getByRole('textbox', { name: '项目名称' });
  await nameField.fill('   ');
  await page.getByRole('button', { name: '创建并进入工作台' }).click();
  await page.waitForTimeout(200);
  expect(await page.getByRole('dialog').count()).toBe(1);
  await nameField.fill('草稿');
  await page.mouse.click(10, 10); // the dimmed backdrop
  expect(await page.getByRole('dialog').count()).toBe(0);
  await page.getByRole('button', { name: '开始创作' }).click();
  await expect(nameField.inputValue()).resolves.toBe('草稿');
  await page.getByRole('button', { name: '关闭' }).click();
  expect(await cards().count()).toBe(3);
});

test('the guard names the current type and the wanted kind', async () => {
  // The newest project ("夜航", a script) is current after the last creation.
  await page.getByRole('button', { name: '长篇小说' }).click();
  await page.getByText('当前项目类型为“剧本”，请新建或切换到“小说”项目后再进入。').waitFor();
  await page.getByRole('button', { name: 'AI 对话' }).click();
  await page.getByRole('heading', { name: 'AI 对话' }).waitFor();
  await page.getByRole('button', { name: '项目空间' }).click();
  expect(await page.getByText('请先准备项目').count()).toBe(0);
});

test('opening a card goes to the workspace of its type', async () => {
  await page.locator('.project-card', { hasText: '雾城旧事' }).click();
  await page.getByRole('heading', { name: '长篇小说' }).waitFor();
  await page.getByRole('button', { name: '项目空间' }).click();
  await page.locator('.project-card', { hasText: '深海第七区' }).focus();
  await page.keyboard.press('Enter');
  await page.getByText('无限画布工作区').waitFor();
  await page.getByRole('button', { name: '项目空间' }).click();
});

test('export downloads a .tovani file that imports back as a new project, twice from the same file', async () => {
  await createProject('港口:夜/雨*?', '漫剧');
  await page.getByRole('button', { name: '项目空间' }).click();
  const card = page.locator('.project-card', { hasText: '港口:夜/雨*?' });
  const download = page.waitForEvent('download');
  await card.getByRole('button', { name: '导出项目' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe('港口_夜_雨__.tovani');
  // Exporting does not open the project.
  expect(await activePage(page)).toBe('项目空间');

  const saved = join(scratch, file.suggestedFilename());
  await file.saveAs(saved);
  const text = await readFile(saved, 'utf8');
  expect(text).toBe(JSON.stringify(JSON.parse(text)));
  expect(JSON.parse(text)).toMatchObject({ project: { name: '港口:夜/雨*?', type: '漫剧' } });

  const before = await cards().count();
  for (let round = 1; round <= 2; round += 1) {
    await page.getByLabel('选择项目文件').setInputFiles(saved);
    await expect.poll(() => cards().count()).toBe(before + round);
  }
  expect((await cardNames()).filter((name) => name === '港口:夜/雨*?')).toHaveLength(3);
  expect((await cardNames())[0]).toBe('港口:夜/雨*?');
  expect(await activePage(page)).toBe('项目空间');
});

test('an import that is not JSON, or that the service refuses, shows "导入失败：" and changes nothing', async () => {
  const before = await cards().count();
  const broken = join(scratch, 'broken.tovani');
  await writeFile(broken, '{ not json');
  const parserAlert = await alertOf(() => page.getByLabel('选择项目文件').setInputFiles(broken));
  expect(parserAlert).toMatch(/^导入失败：.+/);

  const numbers = join(scratch, 'numbers.tovani');
  await writeFile(numbers, '[1, 2, 3]');
  const imported = page.waitForRequest((request) => request.url().endsWith('/api/projects/import'));
  const serviceAlert = await alertOf(() => page.getByLabel('选择项目文件').setInputFiles(numbers));
  expect((await imported).postData()).toBe('[1,2,3]');
  expect(serviceAlert).toMatch(/^导入失败：.*有效的 Tovani 项目文件/);
  expect(await cards().count()).toBe(before);
});
