import { readFile, writeFile } from 'node:fs/promises';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, expect, test } from 'vitest';
import { openSignedIn, type ProjectSeed } from './support/accounts';
import { useServiceAndBrowser } from './support/environment';
import { activePage, allowFullStorage, setStorageFull } from './support/studio';

const env = useServiceAndBrowser();
const scratch = mkdtempSync(join(tmpdir(), 'tovani-projects-e2e-'));

afterAll(() => {
  rmSync(scratch, { recursive: true, force: true });
});

const cards = (page: Page) => page.locator('.project-card');
const cardNames = (page: Page) => page.locator('.project-card h3').allInnerTexts();
const currentCard = (page: Page) => page.locator('.project-card[aria-current="true"]');

async function openDialog(page: Page, name: string, type: string) {
  await page.getByRole('button', { name: '新建项目' }).click();
  await page.getByRole('textbox', { name: '项目名称' }).fill(name);
  await page.getByRole('radio', { name: type }).click();
}

/** Runs an action that should raise a blocking alert and returns the alert's text. */
async function alertOf(page: Page, action: () => Promise<unknown>): Promise<string> {
  // Dismissed as soon as it shows: the page (and a click waiting on it) is blocked until then.
  const shown = page.waitForEvent('dialog').then(async (dialog) => {
    const text = dialog.message();
    await dialog.dismiss();
    return text;
  });
  await action();
  return shown;
}

/** Records the project creations the page sends. */
function creations(page: Page): string[] {
  const sent: string[] = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && request.url().endsWith('/api/projects')) sent.push(request.postData() ?? '');
  });
  return sent;
}

async function studioWith(projects: ProjectSeed[] = []) {
  const studio = await openSignedIn(env, { projects });
  await studio.page.getByRole('heading', { name: '项目空间' }).waitFor();
  return studio;
}

test('an empty project space; a workspace without a project sends the user back with a notice', async () => {
  const { page, close } = await studioWith();
  expect(await cards(page).count()).toBe(0);
  await page.getByRole('button', { name: '无限画布' }).click();
  await page.getByText('请先在项目空间新建或导入项目，再进入这个工作区。').waitFor();
  expect(await activePage(page)).toBe('项目空间');
  await page.getByRole('button', { name: '知道了' }).click();
  expect(await page.getByText('请先准备项目').count()).toBe(0);
  await close();
});

test.each([
  ['深海第七区', '漫剧', '无限画布'],
  ['雾城旧事', '小说', '长篇小说'],
  ['夜航', '剧本', '漫剧剧本'],
])('creating "%s" of type %s lands on %s with the new project current', async (name, type, workspace) => {
  const { page, close } = await studioWith([{ name: '旧作', type: '漫剧' }]);
  await openDialog(page, name, type);
  await page.getByRole('button', { name: '创建并进入工作台' }).click();
  await page.getByRole('heading', { name: workspace }).waitFor();
  expect(await activePage(page)).toBe(workspace);

  await page.getByRole('button', { name: '项目空间' }).click();
  await expect.poll(() => cardNames(page)).toEqual([name, '旧作']);
  await expect(currentCard(page).locator('h3').innerText()).resolves.toBe(name);
  await close();
});

test('the dialog by keyboard: Tab stays inside, Esc closes and gives focus back, Enter creates; a blank name sends nothing', async () => {
  const { page, close } = await studioWith();
  const sent = creations(page);
  const opener = page.getByRole('button', { name: '新建项目' });
  await opener.click();
  const dialog = page.getByRole('dialog', { name: '创建新故事' });
  const nameField = dialog.getByRole('textbox', { name: '项目名称' });
  await expect(nameField.evaluate((field) => field === document.activeElement)).resolves.toBe(true);
  // Six stops (close, name, three types, create): seven presses each way go round once and never reach the page behind.
  for (const key of [...Array(7).fill('Tab'), ...Array(7).fill('Shift+Tab')]) {
    await page.keyboard.press(key);
    await expect(dialog.evaluate((element) => element.contains(document.activeElement))).resolves.toBe(true);
  }
  await page.keyboard.press('Escape');
  expect(await dialog.count()).toBe(0);
  await expect(opener.evaluate((button) => button === document.activeElement)).resolves.toBe(true);

  await page.keyboard.press('Enter'); // the focused "新建项目"
  await nameField.fill('   ');
  await nameField.press('Enter');
  await page.getByRole('button', { name: '创建并进入工作台' }).click();
  // Both presses were handled once the page answers this round trip.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
  expect(sent).toEqual([]);
  expect(await dialog.count()).toBe(1);

  await nameField.fill('键盘之城');
  await page.getByRole('radio', { name: '小说' }).click();
  await nameField.press('Enter');
  await page.getByRole('heading', { name: '长篇小说' }).waitFor();
  expect(sent.map((body) => JSON.parse(body))).toEqual([{ name: '键盘之城', type: '小说' }]);
  await close();
});

test('closing by the backdrop keeps the typed name; a double click creates one project', async () => {
  const { page, session, close } = await studioWith();
  const sent = creations(page);
  await openDialog(page, '草稿', '漫剧');
  await page.mouse.click(10, 10); // the dimmed backdrop
  expect(await page.getByRole('dialog').count()).toBe(0);
  await page.getByRole('button', { name: '开始创作' }).click();
  await expect(page.getByRole('textbox', { name: '项目名称' }).inputValue()).resolves.toBe('草稿');

  // A slow service: the second click arrives while the first request runs.
  await page.route('**/api/projects', async (route) => {
    if (route.request().method() === 'POST') await new Promise((done) => setTimeout(done, 400));
    await route.continue();
  });
  await page.getByRole('button', { name: '创建并进入工作台' }).dblclick();
  await page.getByRole('heading', { name: '无限画布' }).waitFor();
  expect(sent).toHaveLength(1);
  const listed = await session.call<{ data: unknown[] }>('GET', '/projects');
  expect(listed.data).toHaveLength(1);
  await close();
});

test('a project the service made stays in view when this device cannot store it, and the user is told', async () => {
  const { page, close } = await studioWith([{ name: '旧作', type: '小说' }]);
  await allowFullStorage(page.context());
  await page.reload();
  await page.getByRole('heading', { name: '项目空间' }).waitFor();
  await setStorageFull(page, true);

  await openDialog(page, '满盘之作', '剧本');
  const text = await alertOf(page, () => page.getByRole('button', { name: '创建并进入工作台' }).click());
  expect(text).toMatch(/^项目“满盘之作”已创建，但本机存储空间已满/);
  await page.getByRole('heading', { name: '漫剧剧本' }).waitFor();
  expect(await page.getByRole('dialog').count()).toBe(0);

  await page.getByRole('button', { name: '项目空间' }).click();
  await expect.poll(() => cardNames(page)).toEqual(['满盘之作', '旧作']);
  const opened = await alertOf(page, () => page.locator('.project-card', { hasText: '旧作' }).click());
  expect(opened).toMatch(/^已打开项目“旧作”，但本机存储空间已满/);
  await page.getByRole('heading', { name: '长篇小说' }).waitFor();
  await close();
});

test('the guard names the current type and the wanted kind; other pages clear the notice', async () => {
  const { page, close } = await studioWith([{ name: '夜航', type: '剧本' }]);
  await currentCard(page).waitFor();
  await page.getByRole('button', { name: '长篇小说' }).click();
  await page.getByText('当前项目类型为“剧本”，请新建或切换到“小说”项目后再进入。').waitFor();
  await page.getByRole('button', { name: 'AI 对话' }).click();
  await page.getByRole('heading', { name: 'AI 创作搭档' }).waitFor();
  await page.getByRole('button', { name: '项目空间' }).click();
  expect(await page.getByText('请先准备项目').count()).toBe(0);
  await close();
});

test('a card opens its workspace by click or Enter and becomes current; long names show in full as a tooltip', async () => {
  const longName = '一个非常非常长的项目名称，长到卡片上放不下也要能看全';
  const { page, close } = await studioWith([
    { name: '深海第七区', type: '漫剧' },
    { name: longName, type: '小说' },
  ]);
  // The newest project is listed first and becomes current on the first visit.
  await expect(currentCard(page).locator('h3').getAttribute('title')).resolves.toBe(longName);

  await page.locator('.project-card', { hasText: '深海第七区' }).click();
  await page.getByRole('heading', { name: '无限画布' }).waitFor();
  await page.getByRole('button', { name: '项目空间' }).click();
  await expect(currentCard(page).locator('h3').innerText()).resolves.toBe('深海第七区');

  await page.locator('.project-card', { hasText: '一个非常' }).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: '长篇小说' }).waitFor();
  await close();
});

test('export downloads a .tovani file that imports back as a new current project, twice from the same file', async () => {
  const name = '港口:夜/雨*?';
  const { page, close } = await studioWith([{ name, type: '漫剧' }]);
  const card = page.locator('.project-card', { hasText: name });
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
  expect(JSON.parse(text)).toMatchObject({ project: { name, type: '漫剧' } });

  for (let round = 1; round <= 2; round += 1) {
    await page.getByLabel('选择项目文件').setInputFiles(saved);
    await expect.poll(() => cards(page).count()).toBe(1 + round);
  }
  expect(await cardNames(page)).toEqual([name, name, name]);
  // The copy just imported is current and still "刚刚": told apart from its original.
  await expect(currentCard(page).locator('.project-meta').innerText()).resolves.toContain('刚刚 编辑');
  await expect(page.locator('.project-card').first().getAttribute('aria-current')).resolves.toBe('true');
  expect(await activePage(page)).toBe('项目空间');
  await close();
});

test('failed exports and imports say in Chinese what went wrong, and change nothing', async () => {
  const { page, close } = await studioWith([{ name: '雾城', type: '小说' }]);
  await page.route('**/api/projects/*/export', (route) => route.fulfill({ status: 502, body: '' }));
  const exported = await alertOf(page, () => page.getByRole('button', { name: '导出项目' }).click());
  expect(exported).toBe('导出失败：请求失败 502，请稍后重试。');

  const broken = join(scratch, 'broken.tovani');
  await writeFile(broken, '{ not json');
  const parserAlert = await alertOf(page, () => page.getByLabel('选择项目文件').setInputFiles(broken));
  expect(parserAlert).toBe('导入失败：文件不是有效的项目文件，请选择从 Tovani 导出的 .tovani 文件。');

  const numbers = join(scratch, 'numbers.tovani');
  await writeFile(numbers, '[1, 2, 3]');
  const imported = page.waitForRequest((request) => request.url().endsWith('/api/projects/import'));
  const serviceAlert = await alertOf(page, () => page.getByLabel('选择项目文件').setInputFiles(numbers));
  expect((await imported).postData()).toBe('[1,2,3]');
  expect(serviceAlert).toMatch(/^导入失败：.*有效的 Tovani 项目文件/);
  expect(await cardNames(page)).toEqual(['雾城']);
  await close();
});
