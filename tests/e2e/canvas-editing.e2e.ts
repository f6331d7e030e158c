import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, test } from 'vitest';
import {
  canvasReady,
  centreOf,
  connections,
  dragBetween,
  drawnPosition,
  headOf,
  nodeCard,
  nodeCards,
  openSeededProject,
  seedNode,
  shortcut,
  toScreen,
} from './support/canvasPage';
import { useServiceAndBrowser } from './support/environment';
import { newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();
let page: Page;
let projects = 0;

beforeAll(async () => {
  await serveUpdateManifest(env.browser.context);
  page = await openStudio(env.browser.context, env.server.origin);
  await register(page, newAccount());
});

/** A fresh project whose canvas holds exactly these nodes and connections. */
async function openCanvas(nodes: ReturnType<typeof seedNode>[], edges: { id: string; fromNodeId: string; toNodeId: string }[] = []) {
  projects += 1;
  return openSeededProject(page, env.server.origin, `画布 ${projects}`, { nodes, edges });
}

const titles = () => page.locator('.canvas-node .node-title').allInnerTexts();
const stage = () => page.locator('.canvas-stage');
const selectedTitles = () => page.locator('.canvas-node.selected .node-title').allInnerTexts();

test('every kind can be created from the create menu and from the tool dock', async () => {
  await openCanvas([]);
  const kinds = ['文本', '图片', '全景图', '视频', '音频', '配置', '导演台', '分组'];
  const defaultTitles = ['新文本节点', '新图片节点', '新全景图节点', '新视频节点', '新音频节点', 'AI 生成配置', '3D 导演台', '新分组节点'];
  // Zoomed out, each new node leaves room for the next double-click beside it;
  // any further out the cards give way to drawn shapes without titles.
  await page.getByRole('slider', { name: '画布缩放' }).fill('30');
  for (const [index, kind] of kinds.entries()) {
    await stage().dblclick({ position: { x: 100 + index * 130, y: 150 } });
    const menu = page.getByRole('menu', { name: '创建节点' });
    await menu.getByRole('menuitem', { name: new RegExp(`^${kind}`) }).click();
    await expect(menu.count()).resolves.toBe(0);
    // The new node is selected; its inspector would cover the next place.
    await page.keyboard.press('Escape');
  }
  expect((await titles()).sort()).toEqual([...defaultTitles].sort());
  for (const kind of kinds.slice(0, 7)) {
    await page.getByRole('button', { name: `添加${kind}` }).click();
    // The newest node is selected alone and shows its inspector, which may cover the dock.
    await page.getByRole('complementary', { name: '节点属性' }).getByText(`${kind} · `).waitFor();
    expect(await selectedTitles()).toHaveLength(1);
    await page.keyboard.press('Escape');
  }
  expect(await nodeCards(page).count()).toBe(15);
});

describe('dragging', () => {
  test('snaps a node flush to a neighbour within reach, shows the guide, and leaves it where dropped beyond it', async () => {
    await openCanvas([seedNode('左', 0, 0), seedNode('右', 600, 400)]);
    const card = nodeCard(page, '右');
    const start = await headOf(card);
    // 255 units left brings the left edge to 345: 5 from the neighbour's right edge.
    await dragBetween(page, start, { x: start.x - 255, y: start.y - 100 }, {
      hold: async () => {
        await page.locator('.snap-guide.vertical').waitFor();
      },
    });
    expect(await drawnPosition(card)).toEqual({ x: 340, y: 300 });
    await expect(page.locator('.snap-guide').count()).resolves.toBe(0);

    const again = await headOf(card);
    await dragBetween(page, again, { x: again.x + 8, y: again.y + 200 });
    expect(await drawnPosition(card)).toEqual({ x: 348, y: 500 });
  });

  test('a node dropped into a group joins it; dragging the group moves its members; deleting it keeps them', async () => {
    await openCanvas([seedNode('分组', 0, 0, { type: 'group', width: 760, height: 480, metadata: { content: '' } }), seedNode('镜头', 1000, 100, { width: 300 })]);
    const shot = nodeCard(page, '镜头');
    const from = await headOf(shot);
    // Its centre lands 10 units inside the group's right edge: it is pulled fully inside.
    await dragBetween(page, from, { x: from.x - 1000 + 760 - 160, y: from.y });
    expect(await drawnPosition(shot)).toEqual({ x: 760 - 24 - 300, y: 100 });
    await nodeCard(page, '分组').locator('.node-body').getByText('1 个节点 · 0 个输入 · 0 个输出').waitFor();

    const group = nodeCard(page, '分组');
    const grab = await headOf(group);
    await dragBetween(page, grab, { x: grab.x + 50, y: grab.y + 60 });
    expect(await drawnPosition(group)).toEqual({ x: 50, y: 60 });
    expect(await drawnPosition(shot)).toEqual({ x: 486, y: 160 });

    await page.keyboard.press('Delete');
    await expect(group.count()).resolves.toBe(0);
    expect(await drawnPosition(shot)).toEqual({ x: 486, y: 160 });
    // Undo brings the group back with its member.
    await page.keyboard.press(shortcut('z'));
    await nodeCard(page, '分组').locator('.node-body').getByText('1 个节点').waitFor();
  });
});

test('a marquee with Shift adds the nodes it touches to the selection; a plain press on empty stage clears it', async () => {
  await openCanvas([seedNode('甲', 100, 100), seedNode('乙', 500, 100), seedNode('丙', 100, 600)]);
  await nodeCard(page, '丙').locator('.node-head').click();
  const from = await toScreen(page, { x: 50, y: 50 });
  const to = await toScreen(page, { x: 600, y: 150 });
  await page.keyboard.down('Shift');
  await dragBetween(page, from, to);
  await page.keyboard.up('Shift');
  expect((await selectedTitles()).sort()).toEqual(['丙', '乙', '甲']);
  const empty = await toScreen(page, { x: 900, y: 400 });
  await page.mouse.click(empty.x, empty.y);
  expect(await selectedTitles()).toEqual([]);
});

describe('connections', () => {
  test('dragging from an output handle onto a node connects them; a refused pair says why', async () => {
    await openCanvas([
      seedNode('文案', 0, 0),
      seedNode('配置甲', 600, 0, { type: 'config' }),
      seedNode('配置乙', 600, 400, { type: 'config' }),
    ]);
    const output = (title: string) => centreOf(nodeCard(page, title).locator('[data-handle="source"]'));
    await dragBetween(page, await output('文案'), await centreOf(nodeCard(page, '配置甲')));
    await expect(connections(page).count()).resolves.toBe(1);

    await dragBetween(page, await output('配置甲'), await centreOf(nodeCard(page, '配置乙')), {
      hold: async () => expect(page.locator('.canvas-node.connect-target').count()).resolves.toBe(0),
    });
    await page.getByRole('status').getByText('两个配置节点之间不能连线').waitFor();
    await expect(connections(page).count()).resolves.toBe(1);
    await expect(page.getByRole('menu').count()).resolves.toBe(0);

    // Into empty space: the create menu offers to create and connect.
    const empty = await toScreen(page, { x: 1100, y: 200 });
    await dragBetween(page, await output('配置甲'), empty);
    await page.getByRole('menu', { name: '连接并创建节点' }).getByRole('menuitem', { name: /^图片/ }).click();
    await expect(connections(page).count()).resolves.toBe(2);
  });

  test('a connection is selected by a press, reversed and deleted from its menu', async () => {
    await openCanvas([seedNode('源', 0, 0), seedNode('靶', 600, 0)], [{ id: 'link', fromNodeId: '源', toNodeId: '靶' }]);
    const pick = page.locator('[data-connection-id="link"] .connection-pick');
    const middle = await toScreen(page, { x: 470, y: 120 });
    await page.mouse.click(middle.x, middle.y, { button: 'right' });
    await expect(pick.evaluate((element) => element.closest('.connection')!.classList.contains('selected'))).resolves.toBe(true);
    await page.getByRole('menuitem', { name: '反转方向' }).click();
    await page.mouse.click(middle.x, middle.y, { button: 'right' });
    await page.getByRole('menuitem', { name: '删除' }).click();
    await expect(connections(page).count()).resolves.toBe(0);
    await page.keyboard.press(shortcut('z'));
    await expect(connections(page).count()).resolves.toBe(1);
    const path = await page.locator('[data-connection-id="link"] .connection-line').getAttribute('d');
    // Reversed: it now leaves 靶's right edge (x 940).
    expect(path).toMatch(/^M 940 120 /);
  });
});

test('zoomed far out, nodes are drawn without cards yet still select, drag and open their menus', async () => {
  await openSeededProject(page, env.server.origin, `画布 ${(projects += 1)}`, {
    nodes: [seedNode('远甲', 0, 0), seedNode('远乙', 600, 0)],
    edges: [{ id: 'far-link', fromNodeId: '远甲', toNodeId: '远乙' }],
    viewport: { x: 200, y: 200, zoom: 0.2 },
  });
  await expect(nodeCards(page).count()).resolves.toBe(0);
  await expect(connections(page).count()).resolves.toBe(0);

  // A press on a drawn node selects it, which brings its card back to be dragged.
  const centre = await toScreen(page, { x: 170, y: 120 });
  await page.mouse.click(centre.x, centre.y);
  await expect(selectedTitles()).resolves.toEqual(['远甲']);
  await dragBetween(page, centre, { x: centre.x + 20, y: centre.y + 40 });
  expect(await drawnPosition(nodeCard(page, '远甲'))).toEqual({ x: 100, y: 200 });

  // The drawn line between them still answers a right-click with its own menu;
  // (520, 220) is the middle of its curve from (440, 320) to (600, 120).
  const line = await toScreen(page, { x: 520, y: 220 });
  await page.mouse.click(line.x, line.y, { button: 'right' });
  await page.getByRole('menuitem', { name: '反转方向' }).waitFor();
  await page.keyboard.press('Escape');
});

describe('keyboard', () => {
  test('undo and redo by shortcut, copy and paste, and delete', async () => {
    await openCanvas([seedNode('原稿', 0, 0)]);
    await page.getByRole('button', { name: '添加音频' }).click();
    expect(await titles()).toEqual(['原稿', '新音频节点']);
    await page.keyboard.press(shortcut('z'));
    expect(await titles()).toEqual(['原稿']);
    await page.keyboard.press(shortcut('Shift+Z'));
    expect(await titles()).toEqual(['原稿', '新音频节点']);
    await page.keyboard.press(shortcut('z'));
    await page.keyboard.press(shortcut('y'));
    expect(await titles()).toEqual(['原稿', '新音频节点']);

    await nodeCard(page, '原稿').locator('.node-head').click();
    await page.keyboard.press(shortcut('c'));
    await page.keyboard.press(shortcut('v'));
    await page.keyboard.press(shortcut('v'));
    expect(await titles()).toEqual(['原稿', '新音频节点', '原稿 · 副本', '原稿 · 副本 · 副本']);
    expect(await drawnPosition(nodeCard(page, '原稿 · 副本 · 副本'))).toEqual({ x: 88, y: 88 });

    await page.keyboard.press('Delete');
    expect(await titles()).toEqual(['原稿', '新音频节点', '原稿 · 副本']);
    await page.keyboard.press(shortcut('a'));
    await page.keyboard.press('Backspace');
    expect(await titles()).toEqual([]);
  });

  test('nodes copied on one project’s canvas paste onto another’s, with the connection between them', async () => {
    await openCanvas([seedNode('主角', 0, 0), seedNode('配角', 500, 0)], [{ id: 'pair', fromNodeId: '主角', toNodeId: '配角' }]);
    await page.keyboard.press(shortcut('a'));
    await page.keyboard.press(shortcut('c'));
    await openCanvas([]);
    await page.keyboard.press(shortcut('v'));
    expect(await titles()).toEqual(['主角 · 副本', '配角 · 副本']);
    await expect(connections(page).count()).resolves.toBe(1);
  });

  test('keys typed in the inspector stay there, also through Chinese composition', async () => {
    await openCanvas([seedNode('台词', 0, 0)]);
    await nodeCard(page, '台词').locator('.node-head').click();
    const content = page.getByRole('complementary', { name: '节点属性' }).getByRole('textbox', { name: '内容' });
    await content.fill('');
    await content.pressSequentially('雨 夜');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Delete');
    // An input method's composition: Enter confirms the text, it is no shortcut.
    const session = await page.context().newCDPSession(page);
    await session.send('Input.imeSetComposition', { text: 'you', selectionStart: 3, selectionEnd: 3 });
    await session.send('Input.insertText', { text: '邮局' });
    await expect(content.inputValue()).resolves.toBe('雨 邮局');
    expect(await titles()).toEqual(['台词']);
    // Leaving the field closes one undo step for the whole visit.
    await stage().click({ position: { x: 1000, y: 500 } });
    await nodeCard(page, '台词').locator('.node-head').click();
    await page.keyboard.press(shortcut('z'));
    await nodeCard(page, '台词').getByText('台词 的内容').waitFor();
  });

  test('a rename commits on Enter, keeps the old title for blanks and is one undo step', async () => {
    await openCanvas([seedNode('旧名', 0, 0)]);
    await nodeCard(page, '旧名').locator('.node-title').dblclick();
    const field = page.getByRole('textbox', { name: '节点标题' });
    await field.fill('  新名  ');
    await field.press('Enter');
    expect(await titles()).toEqual(['新名']);
    await nodeCard(page, '新名').locator('.node-title').dblclick();
    await page.getByRole('textbox', { name: '节点标题' }).fill('   ');
    await page.keyboard.press('Enter');
    expect(await titles()).toEqual(['新名']);
    await page.keyboard.press(shortcut('z'));
    expect(await titles()).toEqual(['旧名']);
  });
});

test('reloading the page shows the canvas as it was saved', async () => {
  await openCanvas([seedNode('留存', 10, 20)]);
  await nodeCard(page, '留存').locator('.node-head').click();
  await page.keyboard.press('Shift+ArrowRight');
  await page.locator('.save-state.saved').waitFor();
  await page.reload();
  await page.getByRole('button', { name: '无限画布' }).click();
  await canvasReady(page);
  expect(await drawnPosition(nodeCard(page, '留存'))).toEqual({ x: 20, y: 20 });
});
