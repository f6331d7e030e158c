import { expect, test } from 'vitest';
import { openDeskHarness } from './support/directorHarness';
import { useServiceAndBrowser } from './support/environment';

const env = useServiceAndBrowser();
const PLACEHOLDER = { actors: [], cameras: [], showGrid: true };
const cameraNames = (message: { payload?: any }) => message.payload.project.cameras.map((camera: { name: string }) => camera.name);

test('a new director node gets the default scene; desk edits and undo are reported; close asks to close', async () => {
  const harness = await openDeskHarness(env.browser.context, env.server.origin, 'tovani-第一场');
  const desk = harness.desk();
  await harness.post('tovani:director-session', { instanceId: 'tovani-第一场', theme: 'light', project: PLACEHOLDER });

  const first = await harness.waitFor('tovani:director-project-changed');
  expect(cameraNames(first)).toEqual(['机位01']);
  expect(first.payload.project.objects.filter((o: { kind: string }) => o.kind === 'character').map((o: { name: string }) => o.name)).toEqual(['角色01']);
  expect(await desk.evaluate(() => [document.documentElement.dataset.theme, document.documentElement.classList.contains('dark')])).toEqual(['light', false]);

  await desk.getByRole('button', { name: '添加机位' }).click();
  expect(cameraNames(await harness.waitFor('tovani:director-project-changed', 2))).toEqual(['机位01', '机位02']);

  // Switching the view and the tool are saved but never reported as project changes.
  await desk.getByRole('button', { name: '机位视角' }).click();
  await desk.locator('body').press('e');
  await expect.poll(() => desk.getByRole('button', { name: '旋转' }).getAttribute('aria-pressed')).toBe('true');
  await desk.locator('body').press('Control+z');
  expect(cameraNames(await harness.waitFor('tovani:director-project-changed', 3))).toEqual(['机位01']);
  await desk.locator('body').press('Control+Shift+z');
  expect(cameraNames(await harness.waitFor('tovani:director-project-changed', 4))).toEqual(['机位01', '机位02']);
  expect(await harness.messagesOf('tovani:director-project-changed')).toHaveLength(4);
  // Undo and redo re-load the scope's screenshots, which writes one set per camera position back.
  await expect
    .poll(() => harness.mediaValue('v1:camera-captures:tovani-第一场'), { timeout: 10_000 })
    .toEqual({ cam_1: { captures: [], lastCaptureUrl: null }, cam_2: { captures: [], lastCaptureUrl: null } });

  await desk.getByRole('button', { name: '关闭' }).click();
  await harness.waitFor('tovani:director-close');

  // A reloaded page starts from its saved workspace and waits for an opening state that never comes.
  await harness.reloadDesk();
  await expect.poll(() => harness.desk().getByRole('button', { name: '机位视角' }).getAttribute('aria-pressed')).toBe('true');
  await harness.desk().getByRole('button', { name: '添加机位' }).click();
  await new Promise((resume) => setTimeout(resume, 300));
  expect(await harness.messagesOf('tovani:director-project-changed')).toEqual([]);
  await harness.page.close();
});

test("the canvas's project replaces the local scene; a dropped canvas panorama is reported once", async () => {
  const harness = await openDeskHarness(env.browser.context, env.server.origin, 'tovani-全景');
  const stored = (await (async () => {
    await harness.post('tovani:director-session', { instanceId: 'tovani-全景', theme: 'dark', project: PLACEHOLDER });
    return (await harness.waitFor('tovani:director-project-changed')).payload.project;
  })());
  const canvasProject = { ...stored, scene: { ...stored.scene, backgroundColor: '#204060' } };

  await harness.reloadDesk();
  await harness.post('tovani:director-session', { instanceId: 'tovani-全景', theme: 'dark', project: canvasProject });
  const offer = (edgeId: string) => ({ edgeId, sourceNodeId: `node-${edgeId}`, imageUrl: `/media/${edgeId}.png`, fileName: `${edgeId}.png`, projectionMode: 'equirectangular' });
  await harness.post('tovani:director-panoramas', { panoramas: [offer('e1'), offer('e2')] });
  // The only way to select a canvas panorama before the scene inspector exists: offer it alone.
  await harness.post('tovani:director-panorama', offer('e2'));
  const selected = await harness.waitFor('tovani:director-project-changed');
  expect(selected.payload.project.panoramaAssetId).toBe('host-panorama:e2');
  expect(selected.payload.project.scene.backgroundColor).toBe('#204060');
  await expect.poll(() => harness.skyColour(), { timeout: 10_000 }).toEqual([0x20, 0x40, 0x60]);

  await harness.post('tovani:director-panoramas', { panoramas: [offer('e1')] });
  const removed = await harness.waitFor('tovani:director-panorama-removed');
  expect(removed.payload).toEqual({ edgeId: 'e2', sourceNodeId: 'node-e2' });
  expect((await harness.waitFor('tovani:director-project-changed', 2)).payload.project.panoramaAssetId).toBeNull();
  await new Promise((resume) => setTimeout(resume, 300));
  expect(await harness.messagesOf('tovani:director-panorama-removed')).toHaveLength(1);
  await harness.page.close();
});

test('messages from a page of another origin are ignored', async () => {
  // Same service under another host name: another origin, still allowed to embed local pages.
  const foreign = env.server.origin.replace('127.0.0.1', 'localhost');
  const harness = await openDeskHarness(env.browser.context, env.server.origin, 'tovani-外来');
  await harness.page.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.src = src;
    document.body.appendChild(frame);
  }, `${foreign}/`);
  await expect.poll(() => harness.page.frames().some((frame) => frame.url().startsWith(foreign)), { timeout: 15_000 }).toBe(true);
  const intruder = harness.page.frames().find((frame) => frame.url().startsWith(foreign))!;
  await intruder.waitForLoadState();
  await intruder.evaluate((placeholder) => {
    const desk = window.parent.frames[0];
    desk.postMessage({ type: 'tovani:director-session', payload: { instanceId: 'tovani-被改写', theme: 'light', project: placeholder } }, '*');
    desk.postMessage({ type: 'tovani:director-panorama', payload: { edgeId: 'x', sourceNodeId: 'y', imageUrl: '/x.png' } }, '*');
  }, PLACEHOLDER);
  await new Promise((resume) => setTimeout(resume, 300));
  const desk = harness.desk();
  expect(await harness.messagesOf('tovani:director-project-changed')).toEqual([]);
  expect(await desk.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
  expect(await desk.evaluate(() => localStorage.getItem('tovani-3d-director:tovani-被改写'))).toBeNull();

  // The canvas's own opening state still works afterwards.
  await harness.post('tovani:director-session', { instanceId: 'tovani-外来', theme: 'dark', project: PLACEHOLDER });
  const opened = await harness.waitFor('tovani:director-project-changed');
  expect(opened.payload.project.panoramaAssetId).toBeNull();
  await harness.page.close();
});

test('embedded by a site whose storage the browser refuses, the desk still starts', async () => {
  const foreign = env.server.origin.replace('127.0.0.1', 'localhost');
  const page = await env.browser.context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${foreign}/`);
  await page.evaluate((src) => {
    const frame = document.createElement('iframe');
    frame.id = 'embedded-desk';
    frame.style.cssText = 'position:fixed;inset:0;width:1000px;height:700px;z-index:10';
    frame.src = src;
    document.body.appendChild(frame);
  }, `${env.server.origin}/director/index.html?instanceId=tovani-外站`);
  const desk = await (await page.waitForSelector('#embedded-desk')).contentFrame();
  await desk!.getByRole('button', { name: '添加机位' }).click();
  await desk!.getByRole('button', { name: '选择画幅比例' }).click();
  await desk!.getByRole('button', { name: '16:9' }).click();
  await desk!.getByLabel('视口画幅框').waitFor();
  expect(errors).toEqual([]);
  await page.close();
});
