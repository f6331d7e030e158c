import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page, Route } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect, test } from 'vitest';
import { canvasReady, nodeCard, projectCard, openSeededProject, saved, seedNode, storedCanvas, type StoredCanvas } from './support/canvasPage';
import { useServiceAndBrowser } from './support/environment';
import { newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();
let page: Page;
let projects = 0;
const scratch = mkdtempSync(join(tmpdir(), 'tovani-canvas-e2e-'));
const CANVAS_ROUTE = '**/api/projects/*/canvas';

beforeAll(async () => {
  await serveUpdateManifest(env.browser.context);
  page = await openStudio(env.browser.context, env.server.origin);
  await register(page, newAccount());
});

afterEach(async () => {
  await page.unroute(CANVAS_ROUTE);
});

afterAll(() => rmSync(scratch, { recursive: true, force: true }));

async function openCanvas(canvas?: Partial<StoredCanvas>) {
  projects += 1;
  return openSeededProject(page, env.server.origin, `存档 ${projects}`, canvas);
}

const stored = (projectId: string) => storedCanvas(page, env.server.origin, projectId);
const storedX = async (projectId: string, id: string) => (await stored(projectId)).nodes.find((node) => node.id === id)?.position.x;

/** Moves the node by one unit to the right with the keyboard: one saved change. */
async function nudge(title: string) {
  await nodeCard(page, title).locator('.node-head').click();
  await page.keyboard.press('ArrowRight');
}

test('a save started while an older one is held back waits for it, and the service ends with the newer document', async () => {
  const projectId = await openCanvas({ nodes: [seedNode('甲', 0, 0)] });
  await saved(page);
  const bodies: StoredCanvas[] = [];
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(CANVAS_ROUTE, async (route: Route) => {
    if (route.request().method() !== 'PUT') return route.continue();
    bodies.push(route.request().postDataJSON());
    if (bodies.length === 1) await held;
    await route.continue();
  });

  await nudge('甲');
  await expect.poll(() => bodies.length).toBe(1);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  // Two debounce periods pass while the first save is still held: nothing may overtake it.
  await page.waitForTimeout(1200);
  expect(bodies).toHaveLength(1);
  await page.locator('.save-state.saving').waitFor();

  release();
  await saved(page);
  expect(bodies.map((body) => body.nodes[0].position.x)).toEqual([1, 3]);
  expect(await storedX(projectId, '甲')).toBe(3);
});

test('a failed save shows “保存失败” and is retried with the newest document until it succeeds', async () => {
  const projectId = await openCanvas({ nodes: [seedNode('乙', 0, 0)] });
  await saved(page);
  let failing = true;
  await page.route(CANVAS_ROUTE, (route: Route) =>
    route.request().method() === 'PUT' && failing
      ? route.fulfill({ status: 503, contentType: 'application/json', body: '{"error":{"message":"维护中"}}' })
      : route.continue(),
  );
  await nudge('乙');
  await page.getByText('保存失败').waitFor();
  failing = false;
  await saved(page);
  expect(await storedX(projectId, '乙')).toBe(1);
});

test('an edit followed at once by leaving the canvas, or the page, is still saved', async () => {
  const projectId = await openCanvas({ nodes: [seedNode('丙', 0, 0)] });
  await saved(page);
  await nudge('丙');
  await page.getByRole('button', { name: '项目空间' }).click();
  await expect.poll(() => storedX(projectId, '丙')).toBe(1);

  await projectCard(page, `存档 ${projects}`).click();
  await canvasReady(page);
  await saved(page);
  await nudge('丙');
  await page.goto('about:blank');
  await expect.poll(() => storedX(projectId, '丙')).toBe(2);
  await page.goto(env.server.origin + '/');
  await page.getByRole('button', { name: '无限画布' }).click();
  await canvasReady(page);
});

test('after a failed load nothing is saved; loading again brings the stored canvas back', async () => {
  const projectId = await openCanvas({ nodes: [seedNode('丁', 0, 0)] });
  await page.getByRole('button', { name: '项目空间' }).click();
  let puts = 0;
  await page.route(CANVAS_ROUTE, (route: Route) => {
    if (route.request().method() === 'PUT') puts += 1;
    return route.request().method() === 'GET' ? route.fulfill({ status: 500, body: '' }) : route.continue();
  });
  await projectCard(page, `存档 ${projects}`).click();
  await page.getByText('画布加载失败，修改不会保存').waitFor();
  // What the canvas holds now is the starter example, which must not replace the stored canvas.
  await page.getByRole('button', { name: '添加文本' }).click();
  await page.waitForTimeout(800);
  expect(puts).toBe(0);
  expect((await stored(projectId)).nodes.map((node) => node.title)).toEqual(['丁']);

  await page.unroute(CANVAS_ROUTE);
  await page.getByRole('button', { name: '重新加载' }).click();
  await canvasReady(page);
  await nodeCard(page, '丁').waitFor();
  await saved(page);
});

test('an exported canvas file imports into another project with its connections; a file without nodes is refused', async () => {
  const edges = [{ id: 'e1', fromNodeId: 'a', toNodeId: 'b' }];
  await openCanvas({
    nodes: [seedNode('a', 0, 0, { title: '开场' }), seedNode('b', 500, 0, { title: '对白', type: 'audio' })],
    edges,
    viewport: { x: 40, y: 30, zoom: 0.8 },
    backgroundMode: 'lines',
  });
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: '导出画布' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe(`存档 ${projects}.canvas.json`);
  const path = join(scratch, file.suggestedFilename());
  await file.saveAs(path);
  const exported = JSON.parse(readFileSync(path, 'utf8'));
  expect(Object.keys(exported)).toEqual(['version', 'projectId', 'viewport', 'backgroundMode', 'nodes', 'connections']);
  expect(exported.connections).toEqual(edges);

  const target = await openCanvas();
  await page.locator('input[type=file][accept*="canvas.json"]').setInputFiles(path);
  await nodeCard(page, '对白').waitFor();
  await saved(page);
  const imported = await stored(target);
  expect(imported.nodes.map((node) => node.title)).toEqual(['开场', '对白']);
  expect(imported.edges).toEqual(edges);
  expect(imported.viewport).toEqual({ x: 40, y: 30, zoom: 0.8 });
  expect(imported.backgroundMode).toBe('lines');

  const dialog = page.waitForEvent('dialog');
  await page.locator('input[type=file][accept*="canvas.json"]').setInputFiles({ name: 'x.json', mimeType: 'application/json', buffer: Buffer.from('{"edges":[]}') });
  const shown = await dialog;
  expect(shown.message()).toBe('无法导入画布：文件中没有可导入的节点数据');
  await shown.dismiss();
  expect((await stored(target)).nodes).toHaveLength(2);
});
