import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, test } from 'vitest';
import { allowFullStorage, setStorageFull } from './support/studio';
import {
  activeSessionTitle,
  ask,
  CHAT_MODEL,
  composer,
  lastAnswer,
  openChat,
  openChatStudio,
  sessionRows,
  shownMessages,
  stopButton,
  storedSessions,
} from './support/chatPage';
import { useServiceWithFakeProvider } from './support/fakeProvider';
import { providerRequests } from './support/mediaLab';

const { env, provider } = useServiceWithFakeProvider();

beforeEach(async () => {
  await provider.control('reset');
});

const WELCOME =
  'AI: 你好，我是Tovani全能创作助手。你可以直接说一句话，例如“把一个失忆女刑警追查旧案的想法写成第一集”，我会先补齐设定，再给你可直接使用的结果。';
const REPLY = '第一场 雨夜 旧邮局门口\n林警官撑伞站在积水里，看着那封三十年前寄出的信。';
const CHAT_PATH = '/v1/chat/completions';

/** What has arrived of a reply streamed in pieces of `size` characters while its last piece is held. */
const heldPart = (reply: string, size: number) => reply.slice(0, reply.length - (reply.length % size || size));

interface ProviderChat {
  stream?: boolean;
  temperature?: number;
  messages: Array<{ role: string; content: string }>;
}

const chatRequests = () => providerRequests<ProviderChat>(provider, 'POST', CHAT_PATH);

describe('chat against the service and the fake provider', () => {
  test('an answer streams in piece by piece, lands in its own session and is kept after a reload', async () => {
    const { page, session, close } = await openChatStudio(env);
    expect(await page.locator('.chat-model').innerText()).toBe(CHAT_MODEL);
    expect(await shownMessages(page)).toEqual([WELCOME]);
    await provider.control('chat', { replies: [REPLY] });
    await provider.control('stream', { pieceChars: 3, pieceDelayMs: 5, holdBeforeLast: true });

    await ask(page, '  把失忆女刑警追查旧案的想法写成第一集的开场  ');
    // Everything but the held last piece is on the page while the answer is still open.
    await expect.poll(() => lastAnswer(page).textContent()).toBe(heldPart(REPLY, 3));
    await page.getByText('正在构思').waitFor();
    expect(await composer(page).inputValue()).toBe('');
    expect(await activeSessionTitle(page)).toBe('把失忆女刑警追查旧案的想法写成第一集的开场'.slice(0, 24));

    // Another session meanwhile: the answer still goes to the one it was asked in.
    await page.getByRole('button', { name: '新建对话' }).click();
    expect(await shownMessages(page)).toEqual([WELCOME]);
    await provider.control('release');
    await sessionRows(page).nth(1).locator('.chat-session-open').click();
    await expect.poll(() => lastAnswer(page).textContent()).toBe(REPLY);
    await page.getByText('正在构思').waitFor({ state: 'detached' });
    expect(await page.locator('.chat-toolbar-title span').innerText()).toBe('3 条消息 · 自动保存在本机');
    expect(await sessionRows(page).nth(1).locator('.chat-session-count').innerText()).toBe('1 条提问');

    const [request] = await chatRequests();
    expect(request.body.stream).toBe(true);
    expect(request.body.temperature).toBe(0.8);
    expect(request.body.messages.map((message) => message.role)).toEqual(['system', 'assistant', 'user']);
    expect(request.body.messages[0].content.split('\n')).toHaveLength(4);
    expect(request.body.messages[2].content).toBe('把失忆女刑警追查旧案的想法写成第一集的开场');

    await page.reload();
    await openChat(page);
    expect((await storedSessions(page, session.user.id)).map((stored) => stored.title)).toEqual([
      '新对话',
      '把失忆女刑警追查旧案的想法写成第一集的开场'.slice(0, 24),
    ]);
    await sessionRows(page).nth(1).locator('.chat-session-open').click();
    expect(await shownMessages(page)).toEqual([WELCOME, '我: 把失忆女刑警追查旧案的想法写成第一集的开场', `AI: ${REPLY}`]);
    await close();
  });

  test('stop ends the answer at once: the partial text stays, nothing is reported, the provider call is closed', async () => {
    const { page, session, close } = await openChatStudio(env);
    await provider.control('chat', { replies: [REPLY, '第二个回答'] });
    await provider.control('stream', { pieceChars: 4, pieceDelayMs: 5, holdBeforeLast: true });
    await ask(page, '写开场');
    const partial = heldPart(REPLY, 4);
    await expect.poll(() => lastAnswer(page).textContent()).toBe(partial);

    await stopButton(page).click();
    await page.getByRole('button', { name: '发送消息' }).waitFor();
    await page.getByText('正在构思').waitFor({ state: 'detached' });
    expect(await shownMessages(page)).toEqual([WELCOME, '我: 写开场', `AI: ${partial}`]);
    expect(await page.getByText('服务连接失败').count()).toBe(0);
    // the service closed its own call to the provider when the page let go
    await expect.poll(async () => (await chatRequests())[0]?.aborted).toBe(true);

    // the kept part is an ordinary answer: the next exchange follows it
    await provider.control('stream', { holdBeforeLast: false });
    await ask(page, '继续');
    await expect.poll(() => lastAnswer(page).textContent()).toBe('第二个回答');
    expect(await shownMessages(page)).toEqual([WELCOME, '我: 写开场', `AI: ${partial}`, '我: 继续', 'AI: 第二个回答']);
    await expect
      .poll(async () => (await storedSessions(page, session.user.id))[0].messages.map((entry) => entry.text))
      .toEqual([WELCOME.slice(4), '写开场', partial, '继续', '第二个回答']);
    await close();
  });

  test('a failed answer stays as an entry, and retry replaces the last exchange', async () => {
    const { page, close } = await openChatStudio(env);
    // the stream and its fall-back both fail
    await provider.control('fail', { rules: [{ path: CHAT_PATH, status: 400, message: 'context too long', times: 2 }] });
    await ask(page, '写开场');
    await expect.poll(() => lastAnswer(page).textContent()).toMatch(/^服务连接失败：\S/);
    expect(await chatRequests()).toHaveLength(2);

    await provider.control('chat', { replies: ['答案一', '答案二'] });
    await page.getByRole('button', { name: '重试' }).click();
    await expect.poll(() => shownMessages(page)).toEqual([WELCOME, '我: 写开场', 'AI: 答案一']);
    await page.getByRole('button', { name: '重试' }).click();
    await expect.poll(() => shownMessages(page)).toEqual([WELCOME, '我: 写开场', 'AI: 答案二']);
    // each retry asks the same question after the same history
    const retried = (await chatRequests()).slice(2).map((request) => request.body.messages.slice(1));
    expect(retried[0]).toEqual(retried[1]);
    expect(retried[0].at(-1)).toEqual({ role: 'user', content: '写开场' });
    await close();
  });

  test('a failed stream falls back to the plain answer', async () => {
    const { page, close } = await openChatStudio(env);
    await provider.control('chat', { replies: ['一次成型的回答'] });
    await provider.control('fail', { rules: [{ path: CHAT_PATH, status: 503, times: 1 }] });
    await ask(page, '写开场');
    await expect.poll(() => lastAnswer(page).textContent()).toBe('一次成型的回答');
    const requests = await chatRequests();
    expect(requests.map((request) => request.body.stream ?? false)).toEqual([true, false]);
    expect(requests[1].body.messages).toEqual(requests[0].body.messages);
    await close();
  });

  test('an answer the provider cuts off keeps its text with a note, also after a reload', async () => {
    const { page, close } = await openChatStudio(env);
    await provider.control('chat', { replies: [REPLY] });
    await provider.control('stream', { pieceChars: 4 });
    await provider.control('fail', { rules: [{ path: CHAT_PATH, streamFault: 'cut', after: 3 }] });
    await ask(page, '写开场');
    const note = page.locator('.chat-incomplete');
    await note.waitFor();
    expect(await note.innerText()).toMatch(/^回答中断：/);
    expect(await lastAnswer(page).textContent()).toBe(REPLY.slice(0, 12));
    await page.getByRole('button', { name: '重试' }).waitFor();

    await page.reload();
    await openChat(page);
    expect(await lastAnswer(page).textContent()).toBe(REPLY.slice(0, 12));
    expect(await note.innerText()).toMatch(/^回答中断：/);
    await close();
  });

  test('a branch copies the session up to the chosen answer; export downloads the Markdown', async () => {
    const { page, close } = await openChatStudio(env);
    await provider.control('chat', { replies: ['答一', '答二'] });
    await ask(page, '问一');
    await expect.poll(() => lastAnswer(page).textContent()).toBe('答一');
    await ask(page, '问二');
    await expect.poll(() => lastAnswer(page).textContent()).toBe('答二');

    await page.locator('.chat-message.assistant').nth(1).getByRole('button', { name: '分支' }).click();
    expect(await activeSessionTitle(page)).toBe('问一 · 分支');
    expect(await shownMessages(page)).toEqual([WELCOME, '我: 问一', 'AI: 答一']);
    expect(await sessionRows(page).locator('.chat-session-title').allInnerTexts()).toEqual(['问一 · 分支', '问一']);
    expect(await sessionRows(page).first().getAttribute('aria-current')).toBe('true');

    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: '导出对话' }).click();
    const file = await download;
    expect(file.suggestedFilename()).toBe('问一 · 分支.md');
    expect(readFileSync((await file.path())!, 'utf8')).toBe(`# 问一 · 分支\n\n## AI\n\n${WELCOME.slice(4)}\n\n## 我\n\n问一\n\n## AI\n\n答一`);

    // deleting the active branch shows the session it came from
    await sessionRows(page).first().getByRole('button', { name: '删除对话' }).click();
    expect(await activeSessionTitle(page)).toBe('问一');
    expect(await sessionRows(page).first().getByRole('button', { name: '删除对话' }).isDisabled()).toBe(true);
    await close();
  });

  test('Enter while an input method composes only confirms; Shift+Enter breaks the line; Enter sends', async () => {
    const { page, close } = await openChatStudio(env);
    await composer(page).fill('lin jing guan');
    await composer(page).evaluate((field) => {
      field.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }));
      field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true, isComposing: true }));
      field.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: '林警官' }));
    });
    expect(await composer(page).inputValue()).toBe('lin jing guan');
    expect(await chatRequests()).toHaveLength(0);

    await composer(page).fill('林警官');
    await composer(page).press('Shift+Enter');
    await composer(page).pressSequentially('出场');
    expect(await composer(page).inputValue()).toBe('林警官\n出场');
    await composer(page).press('Enter');
    await expect.poll(() => shownMessages(page)).toContain('我: 林警官\n出场');
    await close();
  });

  test('a full store keeps the conversation on the page, says so once, and saves again when asked', async () => {
    const { page, session, close } = await openChatStudio(env, { prepare: (context) => allowFullStorage(context) });
    await provider.control('chat', { replies: ['存不下的回答'] });
    await setStorageFull(page, true);
    await ask(page, '写开场');
    await expect.poll(() => lastAnswer(page).textContent()).toBe('存不下的回答');
    const alert = page.getByRole('alert');
    await expect.poll(() => alert.innerText()).toMatch(/^本机存储空间已满，对话未能保存到本机。/);
    expect(await storedSessions(page, session.user.id)).toBeNull();

    await setStorageFull(page, false);
    await alert.getByRole('button', { name: '重新保存' }).click();
    await alert.waitFor({ state: 'detached' });
    expect((await storedSessions(page, session.user.id))[0].messages.map((entry) => entry.text).slice(1)).toEqual(['写开场', '存不下的回答']);
    await close();
  });
});
