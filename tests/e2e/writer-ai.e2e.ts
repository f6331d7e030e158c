import type { Page } from 'playwright-core';
import { beforeEach, expect, test } from 'vitest';
import { openSignedIn, type ApiSession } from './support/accounts';
import { useServiceWithFakeProvider } from './support/fakeProvider';
import { chapterList, editor, expectStored, holdRequests, listChapters, openProject } from './support/writer';

const { env, provider } = useServiceWithFakeProvider();

beforeEach(async () => {
  await provider.control('reset');
});

const NOVEL_PLAN = JSON.stringify({
  bible: { premise: '修复师听见旧物记忆', genre: '悬疑', tone: '冷峻', world: '近未来的旧城', rules: '触碰旧物才能听见' },
  characters: [{ name: '林默', role: '主角', goal: '找到父亲' }],
  chapterPlans: [
    { chapterNo: 1, title: '雨夜', objective: '发现怀表' },
    { chapterNo: 2, title: '旧信', objective: '读出记忆' },
    { chapterNo: 3, title: '对峙', objective: '揭开身份' },
  ],
  scenes: [],
});

const replies = (...texts: string[]) => provider.control('chat', { replies: texts });

async function novelWriter() {
  const studio = await openSignedIn(env, { projects: [{ name: '旧物', type: '小说' }] });
  await studio.session.call('PUT', '/provider/models', {
    apiKey: 'sk-fake-provider-key',
    chatModel: 'gpt-4o-mini',
    chatModels: ['gpt-4o-mini'],
    imageModel: '',
    imageModels: [],
    videoModel: '',
    videoModels: [],
  });
  await openProject(studio.page, '旧物', '长篇小说');
  return { ...studio, projectId: studio.projects[0].id };
}

async function versionLabels(session: ApiSession, projectId: string) {
  const answer = await session.call<{ data: { label: string; source: string }[] }>('GET', `/projects/${projectId}/versions`);
  return answer.data.map((version) => version.label);
}

const button = (page: Page, name: string | RegExp) => page.getByRole('button', { name });

test('an idea becomes a plan; confirming it drafts the first chapter, a batch the rest, and the page shows each step', async () => {
  const { page, session, projectId, close } = await novelWriter();
  await page.getByRole('textbox', { name: '一句话创意' }).fill('一个能听见旧物记忆的修复师');
  await replies(`好的：\n\`\`\`json\n${NOVEL_PLAN}\n\`\`\``);
  await button(page, '生成创作规划').click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('规划已生成，请审阅后确认');
  await page.getByRole('heading', { name: '请先审阅这份规划' }).waitFor();
  expect(await button(page, '批量生成前 3章').isEnabled()).toBe(true);
  expect(await page.getByRole('textbox', { name: '一句话创意' }).inputValue()).toBe('');
  expect(await page.getByRole('textbox', { name: '第2章标题' }).inputValue()).toBe('旧信');

  // Confirming records a version first, then the first chapter is written and shown.
  await replies('雨夜里，林默拿起那块怀表。');
  await button(page, '确认规划并生成首稿').click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('规划已确认，首稿已生成');
  expect(await chapterList(page)).toEqual(['01 第1章 雨夜']);
  expect(await editor.text(page).inputValue()).toBe('雨夜里，林默拿起那块怀表。');
  await page.getByRole('heading', { name: '规划已确认，正在持续创作' }).waitFor();
  expect(await button(page, '已确认规划').isDisabled()).toBe(true);
  expect(await versionLabels(session, projectId)).toEqual(['规划确认前']);

  // While the batch runs the page says so, and stays readable.
  const writer = await holdRequests(page, '**/api/ai/writer', 'POST');
  await replies('第二章正文。', '第三章正文。');
  await button(page, '批量生成前 3章').click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('正在按规划生成 3 章…');
  expect(await button(page, '批量生成中…').isDisabled()).toBe(true);
  expect(await button(page, '停止生成').isVisible()).toBe(true);
  expect(await editor.text(page).getAttribute('readonly')).not.toBeNull();
  writer.release();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已完成 2 章，内容已保存');
  expect(await chapterList(page)).toEqual(['01 第1章 雨夜', '02 第2章 旧信', '03 第3章 对峙']);
  expect(await editor.shownEntry(page).innerText()).toContain('对峙');
  expect(await editor.text(page).inputValue()).toBe('第三章正文。');
  expect(await editor.text(page).getAttribute('readonly')).toBeNull();
  await close();
});

test('polish and continue act on the chapter on screen; the outline card shows the new outline', async () => {
  const { page, session, projectId, close } = await novelWriter();
  for (const title of ['一', '二']) {
    const chapter = await session.call<{ id: string }>('POST', `/projects/${projectId}/chapters`, {});
    await session.call('PUT', `/chapters/${chapter.id}`, { content: `第${title}章原文。` });
  }
  await openProject(page, '旧物', '长篇小说');
  // The second chapter was changed last; the first is on screen.
  await editor.entries(page).first().click();
  await page.getByRole('combobox', { name: 'AI 助手操作' }).selectOption('润色本章');
  await replies('润色后的第一章。');
  await button(page, 'AI 写作').click();
  await expect.poll(() => editor.text(page).inputValue()).toBe('润色后的第一章。');
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已保存到 SQLite');
  await expectStored(session, projectId, ['润色后的第一章。', '第二章原文。']);

  await page.getByRole('combobox', { name: 'AI 助手操作' }).selectOption('续写下一段');
  await replies('续写的一段。');
  await button(page, 'AI 写作').click();
  await expect.poll(() => editor.text(page).inputValue()).toBe('润色后的第一章。\n\n续写的一段。');
  expect(await versionLabels(session, projectId)).toEqual(['续写前', '润色前']);

  await page.getByRole('combobox', { name: 'AI 助手操作' }).selectOption('规划后续大纲');
  await replies('第3章 风暴：林默追到港口。');
  await button(page, 'AI 写作').click();
  await expect.poll(() => page.getByRole('textbox', { name: '后续大纲' }).inputValue()).toBe('第3章 风暴：林默追到港口。');
  expect(await page.getByRole('textbox', { name: '章节大纲' }).inputValue()).toBe('第3章 风暴：林默追到港口。');
  await close();
});

test('confirming again asks before writing over a first chapter the user has written, and keeps it as a version', async () => {
  const { page, session, projectId, close } = await novelWriter();
  await replies(NOVEL_PLAN, '首稿正文。');
  await session.call('POST', '/ai/writer', { projectId, operation: 'plan', brief: '修复师' });
  await session.call('POST', '/ai/writer', { projectId, operation: 'create' });
  await openProject(page, '旧物', '长篇小说');
  await editor.text(page).fill('我自己改写的首章。');
  await page.getByRole('textbox', { name: '第1章标题' }).fill('雨夜（改）');

  const asked: string[] = [];
  page.once('dialog', (dialog) => {
    asked.push(dialog.message());
    void dialog.dismiss();
  });
  await button(page, '确认规划并生成首稿').click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('已取消重新生成首稿');
  expect(asked[0]).toContain('已有正文。重新生成首稿会覆盖它');
  expect(await editor.text(page).inputValue()).toBe('我自己改写的首章。');
  await expectStored(session, projectId, ['我自己改写的首章。']);

  await replies('重新生成的首稿。');
  page.once('dialog', (dialog) => void dialog.accept());
  await button(page, '确认规划并生成首稿').click();
  await expect.poll(() => editor.saveLine(page).innerText()).toBe('规划已确认，首稿已生成');
  expect(await editor.text(page).inputValue()).toBe('重新生成的首稿。');
  expect((await listChapters(session, projectId)).length).toBe(1);
  expect((await versionLabels(session, projectId)).slice(0, 2)).toEqual(['重新生成前', '规划确认前']);
  await close();
});

test('stopping a running plan leaves its starting line, shows no error and frees the page', async () => {
  const { page, close } = await novelWriter();
  const writer = await holdRequests(page, '**/api/ai/writer', 'POST');
  await replies(NOVEL_PLAN);
  await page.getByRole('textbox', { name: '一句话创意' }).fill('修复师');
  await button(page, '生成创作规划').click();
  await expect.poll(writer.held).toBe(1);
  expect(await button(page, '正在生成规划…').isDisabled()).toBe(true);
  await button(page, '停止生成').click();
  await button(page, 'AI 写作').waitFor();
  expect(await editor.saveLine(page).innerText()).toBe('AI 正在生成可审阅的创作规划…');
  writer.release();
  await page.waitForTimeout(300);
  expect(await editor.saveLine(page).innerText()).toBe('AI 正在生成可审阅的创作规划…');
  expect(await page.getByRole('heading', { name: '请先审阅这份规划' }).count()).toBe(0);
  await close();
});
