import { expect, test } from 'vitest';
import type { Frame } from 'playwright-core';
import { openDeskHarness, type DeskHarness } from './support/directorHarness';
import { useServiceAndBrowser } from './support/environment';

const env = useServiceAndBrowser();
const SCOPE = 'tovani-时间轴';
const PLACEHOLDER = { actors: [], cameras: [], showGrid: true };

/** Where the ruler shows a time, read from its tick labels (the timeline lasts 10 s). */
async function rulerPoint(desk: Frame, seconds: number) {
  const zero = (await desk.locator('.ruler-tick.major').first().boundingBox())!;
  const ten = (await desk.locator('.ruler-tick.major').last().boundingBox())!;
  return { x: zero.x + (seconds / 10) * (ten.x - zero.x), y: zero.y };
}

async function seek(harness: DeskHarness, seconds: number) {
  const { x, y } = await rulerPoint(harness.desk(), seconds);
  await harness.page.mouse.click(x, y);
}

const characterX = (desk: Frame) => desk.getByRole('spinbutton', { name: '角色位置 X' }).inputValue().then(Number);

test('a character keyed at 0 s and 2 s with "缓入" plays eased; a dragged keyframe is undone; the view looks through a camera position', async () => {
  const harness = await openDeskHarness(env.browser.context, env.server.origin, SCOPE);
  const desk = harness.desk();
  await harness.post('tovani:director-session', { instanceId: SCOPE, theme: 'dark', project: PLACEHOLDER });
  await harness.waitFor('tovani:director-project-changed');

  await desk.getByRole('button', { name: '添加机位' }).click();
  await expect.poll(() => desk.getByRole('textbox', { name: '机位名称' }).inputValue()).toBe('机位02');

  // Key the character where it stands at 0 s, then at 2 s four units along x with auto-key.
  await desk.getByRole('button', { name: '时间轴', exact: true }).click();
  await desk.getByRole('button', { name: '展开角色01' }).click();
  await desk.getByRole('region', { name: '时间轴' }).getByRole('button', { name: '角色01', exact: true }).click();
  await desk.getByRole('button', { name: '角色01 位置 添加关键帧' }).click();
  await desk.getByRole('button', { name: '自动帧' }).click();
  await seek(harness, 2);
  await expect.poll(() => desk.getByLabel('当前时间').textContent()).toBe('2.00');
  await desk.getByRole('spinbutton', { name: '角色位置 X' }).fill('4');
  await desk.getByRole('spinbutton', { name: '角色位置 X' }).blur();
  await expect(desk.getByRole('button', { name: '2.00 秒关键帧' }).count()).resolves.toBe(1);

  // "缓入" on the segment from the first keyframe, through the curve editor's preset menu.
  await desk.getByRole('button', { name: '展开位置速度曲线' }).click();
  await desk.getByRole('button', { name: '0.00 秒曲线关键帧' }).click({ button: 'right' });
  await desk.getByRole('button', { name: '缓入', exact: true }).click();
  await expect(desk.getByRole('dialog', { name: '预设曲线' }).count()).resolves.toBe(0);

  // Playback moves the character; at 1 s the eased segment has covered less than half the way.
  await seek(harness, 0);
  await desk.getByRole('button', { name: '播放', exact: true }).click();
  await expect.poll(() => characterX(desk), { timeout: 10_000 }).toBeGreaterThan(0.5);
  await desk.getByRole('button', { name: '暂停' }).click();
  await seek(harness, 1);
  await expect.poll(() => desk.getByLabel('当前时间').textContent()).toBe('1.00');
  expect(await characterX(desk)).toBeCloseTo(4 * 0.3153, 2);

  // Dragging the 2 s keyframe to 3 s moves it; undo puts it back.
  const marker = (await desk.getByRole('button', { name: '2.00 秒关键帧' }).boundingBox())!;
  const to = await rulerPoint(desk, 3);
  await harness.page.mouse.move(marker.x + marker.width / 2, marker.y + marker.height / 2);
  await harness.page.mouse.down();
  await harness.page.mouse.move(to.x, marker.y + marker.height / 2, { steps: 8 });
  await harness.page.mouse.up();
  await expect.poll(() => desk.getByRole('button', { name: '3.00 秒关键帧' }).count()).toBe(1);
  expect(await desk.getByRole('button', { name: '2.00 秒关键帧' }).count()).toBe(0);
  await harness.page.keyboard.press('Control+z');
  await expect.poll(() => desk.getByRole('button', { name: '2.00 秒关键帧' }).count()).toBe(1);

  // Space held down starts playback once, not once per key repeat; a second press pauses.
  await desk.getByLabel('当前时间').click();
  for (let i = 0; i < 4; i += 1) await harness.page.keyboard.down('Space');
  await harness.page.keyboard.up('Space');
  await expect.poll(() => desk.getByRole('button', { name: '暂停' }).count()).toBe(1);
  await harness.page.keyboard.press('Space');
  await expect.poll(() => desk.getByRole('button', { name: '播放', exact: true }).count()).toBe(1);

  // Looking through the camera position: a narrower field of view changes the picture.
  const view = desk.locator('.scene-canvas');
  await desk.getByRole('region', { name: '时间轴' }).getByRole('button', { name: '机位02', exact: true }).click();
  await desk.getByRole('button', { name: '机位视角' }).click();
  await expect.poll(() => desk.getByRole('textbox', { name: '机位名称' }).inputValue()).toBe('机位02');
  const wide = await view.screenshot();
  await desk.getByRole('spinbutton', { name: '机位 FOV' }).fill('20');
  await desk.getByRole('spinbutton', { name: '机位 FOV' }).blur();
  await expect.poll(async () => Buffer.compare(await view.screenshot(), wide) !== 0, { timeout: 10_000 }).toBe(true);
}, 150_000);
