import { expect, test } from 'vitest';
import type { Frame } from 'playwright-core';
import { openDeskHarness, type DeskMessage } from './support/directorHarness';
import { useServiceAndBrowser } from './support/environment';

const env = useServiceAndBrowser();
const SCOPE = 'tovani-场景';
const PLACEHOLDER = { actors: [], cameras: [], showGrid: true };

type Placed = { id: string; crowdId?: string; assetRefId?: string; transform: { position: number[]; scale: number[] } };
const objectsOf = (message: DeskMessage): Placed[] => message.payload.project.objects;
const crowdOf = (message: DeskMessage) => objectsOf(message).filter((object) => object.crowdId === 'crowd_1');
const positions = (message: DeskMessage) => crowdOf(message).map((member) => member.transform.position);

const CUBE_OBJ = ['v 0 0 0', 'v 1 0 0', 'v 1 1 0', 'v 0 1 0', 'v 0 0 1', 'v 1 0 1', 'v 1 1 1', 'v 0 1 1', 'f 1 2 3 4', 'f 5 6 7 8', 'f 1 2 6 5', 'f 4 3 7 8'].join('\n');

/**
 * Where the head of the gizmo's +X arrow shows on the page, from its pure red pixels (nothing else
 * in the scene is unlit red) above the toolbar that lies over the view. Null while none shows.
 */
function redArrow(desk: Frame): Promise<{ x: number; y: number; pixels: number } | null> {
  return desk.evaluate(() => {
    const scene = document.querySelector<HTMLCanvasElement>('.scene-canvas')!;
    const box = scene.getBoundingClientRect();
    const toolbarTop = document.querySelector('.toolbar-area')!.getBoundingClientRect().top;
    const probe = document.createElement('canvas');
    probe.width = scene.width;
    probe.height = scene.height;
    const context = probe.getContext('2d')!;
    context.drawImage(scene, 0, 0);
    const { data } = context.getImageData(0, 0, probe.width, probe.height);
    const ratio = scene.width / box.width;
    const red: Array<[number, number]> = [];
    for (let y = 0; y < probe.height && box.top + y / ratio < toolbarTop - 4; y += 1) {
      for (let x = 0; x < probe.width; x += 1) {
        const at = (y * probe.width + x) * 4;
        if (data[at] > 230 && data[at + 1] < 30 && data[at + 2] < 30) red.push([x, y]);
      }
    }
    // The arrow has a head at each end; the right one is pressed.
    const right = Math.max(...red.map(([x]) => x));
    const head = red.filter(([x]) => x >= right - 10 * ratio);
    const pixels = head.length;
    const sumX = head.reduce((sum, [x]) => sum + x, 0);
    const sumY = head.reduce((sum, [, y]) => sum + y, 0);
    return pixels === 0 ? null : { x: box.left + sumX / pixels / ratio, y: box.top + sumY / pixels / ratio, pixels };
  });
}

test('a crowd is added, moved with the gizmo and scaled, each one undo step; a model is imported, kept in the library when its object goes, and a broken file is refused', async () => {
  const harness = await openDeskHarness(env.browser.context, env.server.origin, SCOPE);
  let desk = harness.desk();
  await harness.post('tovani:director-session', { instanceId: SCOPE, theme: 'dark', project: PLACEHOLDER });
  await harness.waitFor('tovani:director-project-changed');

  await desk.getByRole('button', { name: '添加角色' }).click();
  await desk.getByRole('menuitem', { name: '群众 (3x3)' }).hover();
  await desk.getByRole('spinbutton', { name: '群众列数' }).fill('4');
  await expect.poll(() => desk.getByRole('region', { name: '添加群众阵列' }).textContent()).toContain('共12人');
  await desk.getByRole('button', { name: '添加群众' }).click();
  const added = await harness.waitFor('tovani:director-project-changed', 2);
  expect(crowdOf(added)).toHaveLength(12);
  // 3 rows and 4 columns at 1.2 behind the default character: x from -1.8 to 1.8, z from 1.2 to 3.6.
  expect(positions(added)[0]).toEqual([-1.8, 0, 1.2]);
  expect(positions(added)[11]).toEqual([1.8, 0, 3.6]);
  await expect.poll(() => desk.getByRole('spinbutton', { name: '角色位置 Z' }).inputValue()).toBe('2.4');

  // Zoomed out, the gizmo at the crowd's pivot clears the toolbar; its X arrow moves the crowd along x.
  await harness.page.mouse.move(720, 300);
  await harness.page.mouse.wheel(0, 800);
  let arrow = await redArrow(desk);
  await expect
    .poll(async () => {
      const before = arrow;
      arrow = await redArrow(desk);
      return !!before && !!arrow && Math.abs(before.x - arrow.x) + Math.abs(before.y - arrow.y) < 0.5;
    }, { timeout: 20_000, interval: 300 })
    .toBe(true);
  await harness.page.mouse.move(arrow!.x, arrow!.y);
  await harness.page.mouse.down();
  for (let step = 1; step <= 6; step += 1) await harness.page.mouse.move(arrow!.x + step * 25, arrow!.y);
  await harness.page.mouse.up();
  const dragged = await harness.waitFor('tovani:director-project-changed', 3);
  const shift = positions(dragged)[0][0] - positions(added)[0][0];
  expect(shift).toBeGreaterThan(0.5);
  positions(dragged).forEach((position, i) => {
    expect(position[0]).toBeCloseTo(positions(added)[i][0] + shift, 5);
    expect(position[2]).toBeCloseTo(positions(added)[i][2], 5);
  });

  const uniform = desk.getByRole('spinbutton', { name: '角色统一缩放' });
  await uniform.fill('2');
  await uniform.press('Tab');
  const scaled = await harness.waitFor('tovani:director-project-changed', 4);
  expect(crowdOf(scaled).every((member) => member.transform.scale.join() === '2,2,2')).toBe(true);
  expect(positions(scaled)[11][0] - positions(scaled)[0][0]).toBeCloseTo(7.2, 5);
  // Typing and dragging made many changes; each interaction reported once.
  expect(await harness.messagesOf('tovani:director-project-changed')).toHaveLength(4);

  await desk.locator('body').press('Control+z');
  expect(positions(await harness.waitFor('tovani:director-project-changed', 5))).toEqual(positions(dragged));
  await desk.locator('body').press('Control+z');
  expect(positions(await harness.waitFor('tovani:director-project-changed', 6))).toEqual(positions(added));

  const modelInput = desk.locator('.toolbar-area input[type=file]').nth(1);
  await modelInput.setInputFiles({ name: 'chair.obj', mimeType: 'text/plain', buffer: Buffer.from(CUBE_OBJ) });
  const imported = await harness.waitFor('tovani:director-project-changed', 7);
  expect(imported.payload.project.assets).toEqual([
    { id: 'asset_1', kind: 'prop', sourceType: 'model', fileName: 'chair.obj', name: 'chair', url: '', assetSource: 'local' },
  ]);
  expect(objectsOf(imported).at(-1)).toMatchObject({ id: 'obj_15', assetRefId: 'asset_1' });
  await expect.poll(() => desk.getByRole('complementary', { name: '属性' }).textContent()).toContain('模型');

  await desk.getByRole('button', { name: '模型库' }).click();
  await expect.poll(() => desk.getByRole('list', { name: '模型列表' }).getByRole('button', { name: '添加模型 chair' }).count()).toBe(1);
  await desk.getByRole('button', { name: '关闭模型库' }).click();

  await desk.getByRole('region', { name: '我的模型' }).getByRole('button', { name: 'chair', exact: true }).click();
  await desk.locator('body').press('Delete');
  const deleted = await harness.waitFor('tovani:director-project-changed', 8);
  expect(objectsOf(deleted).some((object) => object.assetRefId)).toBe(false);
  expect(deleted.payload.project.assets.map((asset: { id: string }) => asset.id)).toEqual(['asset_1']);
  expect(await harness.mediaValue(`v1:local-model:${SCOPE}:asset_1`)).toBeDefined();
  await desk.getByRole('button', { name: '模型库' }).click();
  await expect.poll(() => desk.getByRole('button', { name: '添加模型 chair' }).count()).toBe(1);
  await desk.getByRole('button', { name: '关闭模型库' }).click();

  await modelInput.setInputFiles({ name: 'broken.obj', mimeType: 'text/plain', buffer: Buffer.from('这不是模型\n\u0000\u0001garbage') });
  await expect.poll(() => desk.getByRole('alert').textContent()).toBe('模型文件已损坏或格式无法识别，未导入');
  expect(await harness.messagesOf('tovani:director-project-changed')).toHaveLength(8);

  // The scene and the library are read back from the saved workspace and the media store.
  await harness.reloadDesk();
  desk = harness.desk();
  await expect.poll(() => desk.getByRole('button', { name: '群众（3x4）', exact: true }).count()).toBe(1);
  await desk.getByRole('button', { name: '展开 群众（3x4）' }).click();
  expect(await desk.getByRole('list', { name: '群众（3x4） 成员预览' }).getByRole('listitem').count()).toBe(12);
  await desk.getByRole('button', { name: '模型库' }).click();
  await desk.getByRole('button', { name: '添加模型 chair' }).click();
  await expect.poll(() => desk.getByRole('region', { name: '我的模型' }).getByRole('button', { name: 'chair', exact: true }).count()).toBe(1);
  expect(await desk.getByText('文件缺失').count()).toBe(0);
  await harness.page.close();
}, 180_000);
