import type { Page } from 'playwright-core';
import type { SignedInOptions, SignedInStudio } from './accounts';
import type { TestEnvironment } from './environment';
import { openStudioWithModels } from './modelSetup';

export const CHAT_MODEL = 'gpt-4o-mini';

/** A new account with a chat model on the service, on the chat page. */
export async function openChatStudio(env: TestEnvironment, options: SignedInOptions = {}): Promise<SignedInStudio> {
  const studio = await openStudioWithModels(env, { chat: [CHAT_MODEL] }, options);
  await openChat(studio.page);
  return studio;
}

export async function openChat(page: Page) {
  await page.getByRole('button', { name: 'AI 对话', exact: true }).click();
  await page.getByRole('heading', { level: 1, name: 'AI 创作搭档' }).waitFor();
}

export const composer = (page: Page) => page.getByLabel('对话输入');
export const sendButton = (page: Page) => page.getByRole('button', { name: '发送消息' });
export const stopButton = (page: Page) => page.getByRole('button', { name: '停止生成' });

export async function ask(page: Page, question: string) {
  await composer(page).fill(question);
  await sendButton(page).click();
}

/** The shown messages of the active session as "role: text", the thinking bubble left out. */
export function shownMessages(page: Page): Promise<string[]> {
  return page
    .locator('.chat-message:not(.thinking)')
    .evaluateAll((bubbles) =>
      bubbles.map((bubble) => `${bubble.classList.contains('user') ? '我' : 'AI'}: ${bubble.querySelector('.chat-text')?.textContent}`),
    );
}

export const lastAnswer = (page: Page) => page.locator('.chat-message.assistant:not(.thinking) .chat-text').last();

/** The sessions as stored for the signed-in user. */
export function storedSessions(page: Page, userId: string): Promise<Array<{ id: string; title: string; messages: Array<{ role: string; text: string }> }>> {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), `tovani-chat-sessions-v2:${userId}`);
}

export const sessionRows = (page: Page) => page.locator('.chat-session');
export const activeSessionTitle = (page: Page) => page.locator('.chat-toolbar-title strong').innerText();
