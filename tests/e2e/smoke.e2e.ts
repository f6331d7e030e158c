import { expect, test } from 'vitest';
import { useServiceAndBrowser } from './support/environment';

const env = useServiceAndBrowser();

test('the main page loads from the service without console errors', async () => {
  const page = await env.browser.context.newPage();
  const errors: string[] = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(env.server.origin + '/');
  expect(await page.title()).toBe('Tovani AI 漫剧工坊');
  await page.waitForLoadState('networkidle');
  expect(errors).toEqual([]);
});
