import { expect, test } from 'vitest';
import type { Frame } from 'playwright-core';
import { openDeskHarness } from './support/directorHarness';
import { useServiceAndBrowser } from './support/environment';

const env = useServiceAndBrowser();
const PLACEHOLDER = { actors: [], cameras: [], showGrid: true };

type Character = { id: string; name: string; bodyType: string; characterRig: { posePresetId: string; controls: Record<string, number> } };
const characters = (message: { payload?: any }): Character[] =>
  message.payload.project.objects.filter((object: { kind: string }) => object.kind === 'character');

/** Rows of the 3D view holding pixels of the added character's red: its drawn height in pixels. */
function redFigureHeight(desk: Frame): Promise<number> {
  return desk.evaluate(() => {
    const scene = document.querySelector<HTMLCanvasElement>('.scene-canvas')!;
    const probe = document.createElement('canvas');
    probe.width = scene.width;
    probe.height = scene.height;
    const context = probe.getContext('2d')!;
    context.drawImage(scene, 0, 0);
    const { data } = context.getImageData(0, 0, probe.width, probe.height);
    let top = -1;
    let bottom = -1;
    for (let y = 0; y < probe.height; y += 1) {
      for (let x = 0; x < probe.width; x += 1) {
        const at = (y * probe.width + x) * 4;
        if (data[at] > 90 && data[at] > data[at + 1] * 1.8 && data[at] > data[at + 2] * 1.8) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
      }
    }
    return top < 0 ? 0 : bottom - top;
  });
}

test('a character is added, posed by a preset and a slider, the slider drag undone in one step, and the pose found again after a reload', async () => {
  const harness = await openDeskHarness(env.browser.context, env.server.origin, 'tovani-姿势');
  let desk = harness.desk();
  await harness.post('tovani:director-session', { instanceId: 'tovani-姿势', theme: 'dark', project: PLACEHOLDER });
  await harness.waitFor('tovani:director-project-changed');

  await desk.getByRole('button', { name: '添加角色' }).click();
  await desk.getByRole('menuitem', { name: '女性素体' }).click();
  const added = characters(await harness.waitFor('tovani:director-project-changed', 2)).at(-1)!;
  expect(added).toMatchObject({ id: 'char_preset_2', name: '角色02', bodyType: 'female', characterRig: { posePresetId: 'stand', controls: {} } });
  await expect.poll(() => redFigureHeight(desk), { timeout: 20_000 }).toBeGreaterThan(100);
  const standingHeight = await redFigureHeight(desk);

  await desk.getByRole('tab', { name: '姿势' }).click();
  await desk.getByRole('button', { name: '单膝跪' }).click();
  const kneeling = characters(await harness.waitFor('tovani:director-project-changed', 3)).at(-1)!;
  expect(kneeling.characterRig.posePresetId).toBe('kneel-one');
  expect(kneeling.characterRig.controls).toMatchObject({ 'body.offsetY': -0.42, 'leftKnee.bend': 86, 'rightFoot.pitch': 60 });
  expect(await desk.getByRole('button', { name: '单膝跪' }).getAttribute('aria-pressed')).toBe('true');
  await expect.poll(() => redFigureHeight(desk)).toBeLessThan(standingHeight * 0.9);

  // One drag of the head's turn slider: many changes, one undo step.
  const slider = desk.getByRole('slider', { name: '头部 · 转头 滑杆' });
  const box = (await slider.boundingBox())!;
  await harness.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await harness.page.mouse.down();
  for (let step = 1; step <= 3; step += 1) await harness.page.mouse.move(box.x + box.width / 2 + step * 12, box.y + box.height / 2);
  await harness.page.mouse.up();
  const turned = Number(await desk.getByRole('spinbutton', { name: '头部 · 转头' }).inputValue());
  expect(turned).toBeGreaterThan(10);
  const afterDrag = characters(await harness.waitFor('tovani:director-project-changed', 4)).at(-1)!;
  expect(afterDrag.characterRig).toMatchObject({ posePresetId: 'kneel-one', controls: { 'head.yaw': turned, 'leftKnee.bend': 86 } });

  await desk.locator('body').press('Control+z');
  const undone = characters(await harness.waitFor('tovani:director-project-changed', 5)).at(-1)!;
  expect(undone.characterRig.controls).toEqual(kneeling.characterRig.controls);
  await expect.poll(() => desk.getByRole('spinbutton', { name: '头部 · 转头' }).inputValue()).toBe('0');
  expect(await harness.messagesOf('tovani:director-project-changed')).toHaveLength(5);

  await harness.reloadDesk();
  desk = harness.desk();
  await desk.getByRole('tab', { name: '姿势' }).click();
  expect(await desk.getByRole('button', { name: '单膝跪' }).getAttribute('aria-pressed')).toBe('true');
  expect(await desk.getByRole('spinbutton', { name: '左膝 · 弯曲' }).inputValue()).toBe('86');
  expect(await desk.getByRole('spinbutton', { name: '身体 · 前倾' }).inputValue()).toBe('-16');
  await expect.poll(() => redFigureHeight(desk), { timeout: 20_000 }).toBeGreaterThan(50);
  expect(await redFigureHeight(desk)).toBeLessThan(standingHeight * 0.9);
  await harness.page.close();
  // Software rendering on a shared machine makes every drawn step slow.
}, 150_000);
