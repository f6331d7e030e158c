import type { Page } from 'playwright-core';
import { expect, test } from 'vitest';
import { openSignedIn, type SignedInStudio } from './support/accounts';
import { useServiceAndBrowser } from './support/environment';
import { chapterList, editor, expectStored, holdRequests, listChapters, openProject } from './support/writer';

const env = useServiceAndBrowser();

async function writerWith(type: '小说' | '剧本' = '小说'): Promise<SignedInStudio & { projectId: string }> {
  const studio = await openSignedIn(env, { projects: [{ name: '长夜', type }] });
  await openProject(studio.page, '长夜', type === '小说' ? '长篇小说' : '漫剧剧本');
  return { ...studio, projectId: studio.projects[0].id };
}

async function newChapter(page: Page) {
  const before = await editor.entries(page).count();
  await page.getByRole('button', { name: '新建' }).click();
  await expect.poll(() => editor.entries(page).count()).toBe(before + 1);
}

/** Accepts (or dismisses) the next confirmation and returns its question. */
function answerNextQuestion(page: Page, accept: boolean): Promise<string> {
  return new Promise((done) =>
    page.once('dialog', async (dialog) => {
      done(dialog.message());
      await (accept ? dialog.accept() : dialog.dismiss());
    }),
  );
}

test('two chapters written one right after the other, moved, deleted with a question, and found again after a reload', async () => {
  const { page, session, projectId, close } = await writerWith();
  await newChapter(page);
  await newChapter(page);
  expect(await chapterList(page)).toEqual(['01 第1章', '02 第2章']);
  expect(await page.getByRole('button', { name: '删除本章' }).isEnabled()).toBe(true);

  // Chapter 2 is shown; write it, then switch and write chapter 1 inside the save delay.
  await editor.text(page).fill('第二章的正文');
  await editor.entries(page).first().click();
  await editor.title(page).fill('开端');
  await editor.text(page).fill('第一章的正文\n');
  expect(await page.locator('.editor-footer .length').innerText()).toBe('7 字');
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已保存到 SQLite');
  await expectStored(session, projectId, ['第一章的正文\n', '第二章的正文']);

  // The shown chapter moves down; its saves go out at once.
  await page.getByRole('button', { name: '下移' }).click();
  expect(await chapterList(page)).toEqual(['01 第2章', '02 开端']);
  await page.getByRole('button', { name: '下移' }).click();
  expect(await chapterList(page)).toEqual(['01 第2章', '02 开端']);
  await expectStored(session, projectId, ['第二章的正文', '第一章的正文\n']);

  await page.reload();
  await openProject(page, '长夜', '长篇小说');
  expect(await chapterList(page)).toEqual(['01 第2章', '02 开端']);
  await expect.poll(() => editor.text(page).inputValue()).toBe('第二章的正文');

  // Deleting asks first; saying no keeps the chapter.
  await newChapter(page);
  const declined = answerNextQuestion(page, false);
  await page.getByRole('button', { name: '删除本章' }).click();
  expect(await declined).toBe('确定删除“第3章”？此操作不可撤销。');
  expect(await editor.entries(page).count()).toBe(3);
  const accepted = answerNextQuestion(page, true);
  await page.getByRole('button', { name: '删除本章' }).click();
  await accepted;
  await expect.poll(() => chapterList(page)).toEqual(['01 第2章', '02 开端']);
  expect(await editor.shownEntry(page).innerText()).toContain('开端');
  expect((await listChapters(session, projectId)).length).toBe(2);
  await close();
});

test('text typed right before leaving the page, or closing the window, reaches the service', async () => {
  const { page, context, session, projectId, close } = await writerWith();
  await newChapter(page);
  await editor.text(page).pressSequentially('离开前');
  await page.getByRole('button', { name: '项目空间' }).click();
  await expectStored(session, projectId, ['离开前']);

  // The window closes while the save cannot get out: the device keeps the text
  // and the next opening of the project sends it. The browser may still let the
  // save made while the page unloads past the blocked route, so the test waits
  // for a failed save first and only then closes.
  await openProject(page, '长夜', '长篇小说');
  await page.route('**/api/chapters/*', (route) => (route.request().method() === 'PUT' ? route.abort() : route.fallback()));
  await editor.text(page).press('Control+End');
  const failed = page.waitForRequest((request) => request.method() === 'PUT' && request.url().includes('/api/chapters/'));
  await editor.text(page).pressSequentially('，关窗前');
  await failed;
  expect((await listChapters(session, projectId)).map((chapter) => chapter.content)).toEqual(['离开前']);
  await page.close();

  const again = await context.newPage();
  await again.goto(env.server.origin + '/');
  await openProject(again, '长夜', '长篇小说');
  await expect.poll(() => editor.text(again).inputValue()).toBe('离开前，关窗前');
  await expectStored(session, projectId, ['离开前，关窗前']);
  await close();
});

test('a failed save shows and is tried again until it gets through; saves of one chapter keep their order', async () => {
  const { page, session, projectId, close } = await writerWith();
  await newChapter(page);
  let refuse = true;
  await page.route('**/api/chapters/*', (route) =>
    route.request().method() === 'PUT' && refuse ? route.fulfill({ status: 503, body: '' }) : route.fallback(),
  );
  await editor.text(page).fill('第一稿');
  await expect.poll(() => editor.footerLine(page).innerText()).toBe('保存失败，请重试');
  refuse = false;
  await expect.poll(() => editor.saveLine(page).innerText(), { timeout: 10_000 }).toBe('已保存到 SQLite');
  await expectStored(session, projectId, ['第一稿']);

  // A slow first save and a quick second one: the second waits for the first.
  const slow = await holdRequests(page, '**/api/chapters/*', 'PUT');
  await editor.text(page).fill('慢的一次');
  await expect.poll(slow.held).toBe(1);
  await editor.text(page).fill('最后的文字');
  await page.waitForTimeout(700);
  expect(slow.held()).toBe(1);
  slow.release();
  await expectStored(session, projectId, ['最后的文字']);
  await close();
});

test('Chinese typed with an input method is neither cut nor doubled by a save arriving mid-word', async () => {
  const { page, session, projectId, close } = await writerWith();
  await newChapter(page);
  const box = editor.text(page);
  const ime = await page.context().newCDPSession(page);
  await box.click();
  await page.keyboard.insertText('开头');
  const held = await holdRequests(page, '**/api/chapters/*', 'PUT');
  await expect.poll(held.held).toBe(1);

  await ime.send('Input.imeSetComposition', { text: 'ni', selectionStart: 2, selectionEnd: 2 });
  held.release();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已保存到 SQLite');
  await ime.send('Input.imeSetComposition', { text: 'nihao', selectionStart: 5, selectionEnd: 5 });
  await ime.send('Input.insertText', { text: '你好' });
  await page.keyboard.insertText('！');

  expect(await box.inputValue()).toBe('开头你好！');
  expect(await box.evaluate((field: HTMLTextAreaElement) => [field.selectionStart, field.selectionEnd])).toEqual([5, 5]);
  await expectStored(session, projectId, ['开头你好！']);
  await close();
});

test('the script tools insert at the caret and the structure check counts the scene', async () => {
  const { page, session, projectId, close } = await writerWith('剧本');
  await page.getByText('场次', { exact: true }).waitFor();
  await newChapter(page);
  const box = editor.text(page);
  // Before the box ever had the caret, the text goes at the end.
  await page.getByRole('button', { name: '场景', exact: true }).click();
  await box.pressSequentially('门开了。');
  await box.evaluate((field: HTMLTextAreaElement) => field.setSelectionRange(field.value.length - 4, field.value.length - 1));
  await page.getByRole('button', { name: '对白', exact: true }).click();

  const scene = '场景 1  内景 · 地点 · 日\n\n角色名\n（情绪/动作）\n对白：。';
  expect(await box.inputValue()).toBe(scene);
  expect(await box.evaluate((field: HTMLTextAreaElement) => field.selectionStart)).toBe(scene.length - 1);
  await expect.poll(() => page.locator('.stat-line').innerText()).toBe('场次 1 · 动作 0 · 对白 3');
  expect(await page.getByText('! 建议补一个明确的场尾钩子').isVisible()).toBe(true);
  await box.press('End');
  await page.keyboard.insertText('留下悬念');
  await page.getByText('✓ 已检测到悬念/场尾钩子').waitFor();
  await expectStored(session, projectId, [`${scene}留下悬念`]);
  await close();
});

test('history: a manual save is a version; restoring it keeps the replaced text as "恢复前", which restores too', async () => {
  const { page, session, projectId, close } = await writerWith();
  await newChapter(page);
  await editor.text(page).fill('最初的版本');
  await page.getByRole('button', { name: '手动保存' }).click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已保存，并记为历史版本');
  await editor.text(page).fill('改坏了的版本');
  await expectStored(session, projectId, ['改坏了的版本']);

  await page.getByRole('button', { name: '历史版本' }).click();
  const dialog = page.getByRole('dialog', { name: '历史版本' });
  await dialog.getByRole('button', { name: /手动保存/ }).click();
  await dialog.getByLabel('版本内容').getByText('最初的版本').waitFor();
  expect(await dialog.getByRole('button', { name: /手动保存/ }).innerText()).toContain('第1章 · 5 字');
  await dialog.getByRole('button', { name: '恢复此版本' }).click();
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => editor.text(page).inputValue()).toBe('最初的版本');
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已恢复历史版本“手动保存”');
  await expectStored(session, projectId, ['最初的版本']);

  await page.getByRole('button', { name: '历史版本' }).click();
  const before = dialog.getByRole('button', { name: /恢复前/ });
  expect(await before.innerText()).toContain('恢复版本');
  await before.click();
  await dialog.getByLabel('版本内容').getByText('改坏了的版本').waitFor();
  await dialog.getByRole('button', { name: '恢复此版本' }).click();
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => editor.text(page).inputValue()).toBe('改坏了的版本');
  await expectStored(session, projectId, ['改坏了的版本']);
  await close();
});
