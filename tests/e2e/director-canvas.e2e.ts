import type { Frame, Page } from 'playwright-core';
import { beforeAll, expect, test } from 'vitest';
import { canvasReady, connections, nodeCard, openSeededProject, saved, seedNode, storedCanvas } from './support/canvasPage';
import { useServiceAndBrowser } from './support/environment';
import { newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();
let page: Page;

const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

beforeAll(async () => {
  await serveUpdateManifest(env.browser.context);
  page = await openStudio(env.browser.context, env.server.origin);
  await register(page, newAccount());
});

const overlay = (title = '第一场') => page.getByRole('dialog', { name: `3D 导演台 · ${title}` });
const desk = () => page.frameLocator('iframe.director-studio-frame');
const deskFrame = async (): Promise<Frame> => {
  await expect.poll(() => page.frames().some((frame) => frame.url().includes('/director/'))).toBe(true);
  return page.frames().find((frame) => frame.url().includes('/director/'))!;
};
const summary = (title = '第一场') => nodeCard(page, title).locator('.director-body span');

test('the desk opens from a director node, edits come back into the node and survive a reload', async () => {
  const projectId = await openSeededProject(page, env.server.origin, '导演台往返', {
    nodes: [
      seedNode('dir', 0, 0, { type: 'director', title: '第一场', width: 420, height: 260, metadata: { directorProject: { actors: [], cameras: [], showGrid: true } } }),
      seedNode('pano', -500, 0, { type: 'panorama', title: '夜景.png', width: 340, height: 240, metadata: { url: PIXEL, status: 'success' } }),
      seedNode('img', -500, 320, { type: 'image', title: '参考', metadata: { url: PIXEL, status: 'success' } }),
    ],
    edges: [
      { id: 'e-pano', fromNodeId: 'pano', toNodeId: 'dir' },
      { id: 'e-img', fromNodeId: 'img', toNodeId: 'dir' },
    ],
  });
  await expect.poll(() => summary().textContent()).toBe('0 个角色 · 0 个机位');

  await nodeCard(page, '第一场').getByRole('button', { name: '打开导演台' }).click();
  await overlay().waitFor();
  // The desk answers the placeholder with its starting scene, which the node now counts.
  await expect.poll(() => summary().textContent(), { timeout: 15_000 }).toBe('1 个角色 · 1 个机位');

  await desk().getByRole('button', { name: '添加机位' }).click();
  await expect.poll(() => summary().textContent()).toBe('1 个角色 · 2 个机位');
  await desk().getByRole('button', { name: '关闭' }).click();
  await overlay().waitFor({ state: 'detached' });

  await saved(page);
  const cameras = (await storedCanvas(page, env.server.origin, projectId)).nodes.find((node) => node.id === 'dir')!.metadata.directorProject as { cameras: unknown[] };
  expect(cameras.cameras).toHaveLength(2);
  await page.reload();
  await page.getByRole('button', { name: '无限画布' }).click();
  await canvasReady(page);
  await expect.poll(() => summary().textContent()).toBe('1 个角色 · 2 个机位');

  // Reopened by a double-click, the desk goes on from the scene kept in the node.
  await nodeCard(page, '第一场').dblclick({ position: { x: 200, y: 120 } });
  await overlay().waitFor();
  await desk().getByRole('button', { name: '添加机位' }).click();
  await expect.poll(() => summary().textContent(), { timeout: 15_000 }).toBe('1 个角色 · 3 个机位');
  await desk().getByRole('button', { name: '关闭' }).click();
  await overlay().waitFor({ state: 'detached' });
});

test('screenshots sent from the desk become connected image nodes; a dropped panorama loses its connection for good', async () => {
  await openSeededProject(page, env.server.origin, '导演台输出', {
    nodes: [
      seedNode('dir', 0, 0, { type: 'director', title: '第二场', width: 420, height: 260, metadata: {} }),
      seedNode('pano', -500, 0, { type: 'panorama', title: '夜景.png', metadata: { url: PIXEL, status: 'success' } }),
    ],
    edges: [{ id: 'e-pano', fromNodeId: 'pano', toNodeId: 'dir' }],
  });
  await nodeCard(page, '第二场').getByRole('button', { name: '打开导演台' }).click();
  const frame = await deskFrame();
  await expect.poll(() => summary('第二场').textContent(), { timeout: 15_000 }).toBe('1 个角色 · 1 个机位');

  // What the desk's screenshot and environment panels send, sent by hand before those panels exist.
  await frame.evaluate((dataUrl) => {
    parent.postMessage({ type: 'tovani:director-captures-sent', payload: { captures: [{ dataUrl, fileName: '第二场-机位01.PNG' }] } }, location.origin);
    parent.postMessage({ type: 'tovani:director-panorama-removed', payload: { edgeId: 'e-pano', sourceNodeId: 'pano' } }, location.origin);
  }, PIXEL);
  const shot = nodeCard(page, '第二场-机位01');
  await shot.waitFor();
  await expect.poll(() => shot.locator('img').evaluate((image: HTMLImageElement) => image.complete && image.naturalWidth)).toBe(1);
  await expect.poll(() => connections(page).count()).toBe(1);
  expect(await connections(page).first().getAttribute('data-connection-id')).not.toBe('e-pano');

  await desk().getByRole('button', { name: '关闭' }).click();
  await overlay('第二场').waitFor({ state: 'detached' });
  // Undo takes back the screenshot node, never the dropped connection.
  await page.locator('.canvas-stage').click({ position: { x: 8, y: 8 } });
  await page.keyboard.press('Control+z');
  await expect.poll(() => nodeCard(page, '第二场-机位01').count()).toBe(0);
  expect(await connections(page).count()).toBe(0);
  await saved(page);
});
