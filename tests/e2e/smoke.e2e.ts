import { afterAll, beforeAll, expect, test } from 'vitest';
import { launchChromium, type RunningBrowser } from './support/browser';
import { startServer, type RunningServer } from './support/server';

let server: RunningServer;
let browser: RunningBrowser;

beforeAll(async () => {
  server = await startServer();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

test('the main page loads from the service without console errors', async () => {
  const page = await browser.context.newPage();
  const errors: string[] = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.origin + '/');
  expect(await page.title()).toBe('Tovani AI 漫剧工坊');
  await page.waitForLoadState('networkidle');
  expect(errors).toEqual([]);
});
