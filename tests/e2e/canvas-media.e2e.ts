import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { SignedInStudio } from './support/accounts';
import { dropFiles, mediaLoaded, png } from './support/canvasMedia';
import {
  canvasReady,
  centreOf,
  connections,
  drawnPosition,
  headOf,
  nodeCard,
  openSeededProject,
  saved,
  seedNode,
  storedCanvas,
  type StoredNode,
} from './support/canvasPage';
import { useServiceWithFakeProvider } from './support/fakeProvider';
import { dataUrlOf, openLabStudio, providerRequests } from './support/mediaLab';

const { env, provider } = useServiceWithFakeProvider();

let studio: SignedInStudio;
let page: Page;
let projects = 0;
const dialogs: string[] = [];

beforeAll(async () => {
  studio = await openLabStudio(env);
  // Rewrites need a chat model on the service as well.
  await studio.session.call('PUT', '/provider/models', {
    apiKey: '',
    chatModel: 'gpt-4o-mini',
    chatModels: ['gpt-4o-mini'],
    imageModel: 'gpt-image-1',
    imageModels: ['gpt-image-1'],
    videoModel: 'sora-2',
    videoModels: ['sora-2'],
  });
  page = studio.page;
  // 2:1 questions are answered yes; every dialog's text is kept for the tests to read.
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void (dialog.type() === 'confirm' ? dialog.accept() : dialog.dismiss());
  });
});

afterAll(async () => {
  await studio?.close();
});

const origin = () => env.server.origin;

async function openCanvas(nodes: StoredNode[], edges: { id: string; fromNodeId: string; toNodeId: string }[] = []) {
  projects += 1;
  await provider.control('reset');
  return openSeededProject(page, origin(), `媒体画布 ${projects}`, { nodes, edges });
}

/** Presses a node's tool by its tooltip after selecting the node by its head. */
async function nodeTool(title: string, tool: string) {
  const card = nodeCard(page, title);
  const head = await headOf(card);
  await page.mouse.click(head.x, head.y);
  await card.getByRole('button', { name: tool }).click();
}

const titles = () => page.locator('.canvas-node .node-title').allInnerTexts();

describe('generation', () => {
  test('a config with two upstream nodes and three results makes three connected pictures that load', async () => {
    const projectId = await openCanvas(
      [
        seedNode('故事', 0, 0, { metadata: { content: '雨夜追逐' } }),
        seedNode('参考', 0, 300, { type: 'image', metadata: { url: dataUrlOf(png('ref.png', 8, 4)), content: '' } }),
        seedNode('配置', 450, 100, { type: 'config', metadata: { content: '电影感', model: 'gpt-image-1', ratio: '1:1', batchCount: 3 } }),
      ],
      [
        { id: 'e1', fromNodeId: '故事', toNodeId: '配置' },
        { id: 'e2', fromNodeId: '参考', toNodeId: '配置' },
      ],
    );
    await nodeTool('配置', '执行 AI 生成');
    for (const title of ['AI 图片 01', 'AI 图片 02', 'AI 图片 03']) {
      const card = nodeCard(page, title);
      await card.waitFor();
      await expect.poll(() => mediaLoaded(card)).toBe(true);
    }
    await expect.poll(() => connections(page).count()).toBe(5);
    const sent = await providerRequests(provider, 'POST', '/v1/images/generations');
    expect(sent).toHaveLength(3);
    expect(String(sent[0].body?.prompt)).toContain('电影感\n\n上游节点参考：\n故事: 雨夜追逐\n参考: 已连接媒体素材');
    await saved(page);
    const stored = await storedCanvas(page, origin(), projectId);
    const outputs = stored.nodes.filter((node) => node.title.startsWith('AI 图片'));
    expect(outputs.map((node) => node.position)).toEqual([0, 1, 2].map((i) => ({ x: 940, y: 100 + 268 * i })));
    expect(stored.edges.filter((edge) => edge.fromNodeId === '配置')).toHaveLength(3);
    expect(stored.nodes.find((node) => node.id === '配置')!.metadata).toMatchObject({ status: 'success', runCount: 1 });
  });

  test('a failing model shows its message on the config node and makes no node', async () => {
    await openCanvas([seedNode('配置', 200, 200, { type: 'config', metadata: { content: '雨', model: 'gpt-image-1' } })]);
    await provider.control('fail', { rules: [{ path: '/images/generations', status: 400, message: '提示词包含不允许的内容' }] });
    await nodeTool('配置', '执行 AI 生成');
    const badge = nodeCard(page, '配置').locator('.node-badge.failed');
    await badge.waitFor();
    expect(await badge.getAttribute('title')).toContain('提示词包含不允许的内容');
    expect(await titles()).toEqual(['配置']);
  });

  test('a video config makes a video node that plays', async () => {
    await openCanvas([seedNode('镜头', 200, 200, { type: 'config', metadata: { content: '奔跑', generationMode: 'video', model: 'sora-2' } })]);
    await nodeTool('镜头', '执行 AI 生成');
    const card = nodeCard(page, 'AI 视频 01');
    await card.waitFor({ timeout: 30_000 });
    await expect.poll(() => mediaLoaded(card), { timeout: 15_000 }).toBe(true);
  });

  test('a text node is rewritten into a new connected text node', async () => {
    await openCanvas([seedNode('原文', 200, 200, { metadata: { content: '  她推开门。 ' } })]);
    await provider.control('chat', { replies: ['她推开生锈的铁门，雨水顺着门框落下。'] });
    dialogs.length = 0;
    await nodeTool('原文', 'AI 改写并创建结果');
    await expect.poll(async () => dialogs.length > 0 || (await nodeCard(page, 'AI 改写结果').count()) > 0, { timeout: 20_000 }).toBe(true);
    expect(dialogs).toEqual([]);
    const result = nodeCard(page, 'AI 改写结果');
    await result.getByText('她推开生锈的铁门，雨水顺着门框落下。').waitFor();
    const [request] = await providerRequests(provider, 'POST', '/v1/chat/completions');
    expect(JSON.stringify(request.body)).toContain('只输出改写后的正文：\\n\\n她推开门。"');
    expect(await connections(page).count()).toBe(1);
  });
});

describe('media import, the library and the panorama viewer', () => {
  test('dropped files, a library asset and a turning panorama survive a reload', async () => {
    const projectId = await openCanvas([]);
    const stage = await centreOf(page.locator('.canvas-stage'));
    dialogs.length = 0;
    await dropFiles(page, [png('街景.png', 640, 480, 2), png('全景.png', 4096, 2048, 3)], stage);
    const pano = nodeCard(page, '全景.png');
    await pano.waitFor({ timeout: 30_000 });
    expect(dialogs).toEqual(['检测到 全景.png 是 2:1 图片，是否作为全景环境导入？']);
    expect(await page.locator('.canvas-node.kind-image .node-title').allInnerTexts()).toEqual(['街景.png']);
    expect(await page.locator('.canvas-node.kind-panorama .node-title').allInnerTexts()).toEqual(['全景.png']);
    await expect.poll(() => mediaLoaded(nodeCard(page, '街景.png'))).toBe(true);

    // The library lists both uploads; a click adds one as a node and closes the panel.
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: '打开项目素材库' }).click();
    const library = page.getByRole('complementary', { name: '项目素材库' });
    await library.getByText('全景.png').waitFor();
    await library.getByPlaceholder('搜索素材名称').fill('街景');
    expect(await library.locator('.asset-name').allInnerTexts()).toEqual(['街景.png']);
    await library.locator('.asset-card').click();
    await expect.poll(() => library.count()).toBe(0);
    await expect.poll(() => page.locator('.canvas-node .node-title:text-is("街景.png")').count()).toBe(2);

    // Dragging inside the viewer turns the view and leaves the node where it is.
    await page.keyboard.press('Escape');
    const viewer = pano.locator('.panorama-viewer');
    await viewer.locator('canvas').waitFor();
    const before = await viewer.screenshot();
    const at = await drawnPosition(pano);
    const centre = await centreOf(viewer);
    await page.mouse.move(centre.x, centre.y);
    await page.mouse.down();
    await page.mouse.move(centre.x + 120, centre.y + 20, { steps: 6 });
    await page.mouse.up();
    await expect.poll(async () => (await viewer.screenshot()).equals(before)).toBe(false);
    expect(await drawnPosition(pano)).toEqual(at);
    expect(await pano.evaluate((element) => element.classList.contains('selected'))).toBe(false);

    await saved(page);
    await page.reload();
    await page.getByRole('button', { name: '无限画布' }).click();
    await canvasReady(page);
    await nodeCard(page, '全景.png').locator('.panorama-viewer canvas').waitFor();
    expect((await titles()).sort()).toEqual(['全景.png', '街景.png', '街景.png']);
    const stored = await storedCanvas(page, origin(), projectId);
    expect(stored.nodes.find((node) => node.type === 'panorama')!.metadata).toMatchObject({ ratio: '2:1', panoramaProjection: 'equirectangular' });
  });
});
