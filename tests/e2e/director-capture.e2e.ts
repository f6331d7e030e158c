import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Frame, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { createDefaultProject } from '../../director/src/core/project/defaultProject';
import { nodeCard, openSeededProject, saved, seedNode, storedCanvas } from './support/canvasPage';
import { useServiceAndBrowser } from './support/environment';
import { newAccount, openStudio, register, serveUpdateManifest } from './support/studio';

const env = useServiceAndBrowser();
let page: Page;
let projectId: string;
let scratch: string;

const desk = () => page.frameLocator('iframe.director-studio-frame');
const deskFrame = (): Frame => page.frames().find((frame) => frame.url().includes('/director/'))!;
const directorProject = async () =>
  (await storedCanvas(page, env.server.origin, projectId)).nodes.find((node) => node.id === 'dir')!.metadata.directorProject as ReturnType<
    typeof createDefaultProject
  >;

beforeAll(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'director-capture-'));
  await serveUpdateManifest(env.browser.context);
  page = await openStudio(env.browser.context, env.server.origin);
  await register(page, newAccount());
  // The character walks across the picture, so every frame has to show its own moment.
  const walk = { time: 0, value: [-1.5, 0, 0] as [number, number, number] };
  const scene = {
    ...createDefaultProject(),
    timeline: {
      durationSeconds: 2,
      tracks: [{ targetType: 'object' as const, targetId: 'char_default_a', property: 'position' as const, keyframes: [walk, { time: 2, value: [1.5, 0, 0] as [number, number, number] }] }],
    },
  };
  projectId = await openSeededProject(page, env.server.origin, '导演台输出', {
    nodes: [seedNode('dir', 0, 0, { type: 'director', title: '第一场', width: 420, height: 260, metadata: { directorProject: scene } })],
  });
  await nodeCard(page, '第一场').getByRole('button', { name: '打开导演台' }).click();
  await desk().getByRole('region', { name: '3D视口' }).locator('canvas').waitFor();
});

afterAll(async () => {
  await rm(scratch, { recursive: true, force: true });
});

async function probe(file: string) {
  const { stdout } = await promisify(execFile)('ffprobe', [
    '-v', 'error', '-count_frames', '-select_streams', 'v:0',
    '-show_entries', 'stream=codec_name,width,height,nb_read_frames', '-of', 'json', file,
  ]);
  return JSON.parse(stdout).streams[0] as { codec_name: string; width: number; height: number; nb_read_frames: string };
}

/** Every frame of the file shrunk to 64 × 36 grey levels. */
async function greyFrames(file: string): Promise<Buffer[]> {
  const { stdout } = await promisify(execFile)('ffmpeg', ['-v', 'error', '-i', file, '-vf', 'scale=64:36,format=gray', '-f', 'rawvideo', '-'], {
    encoding: 'buffer',
    maxBuffer: 1 << 24,
  });
  const size = 64 * 36;
  return Array.from({ length: stdout.length / size }, (_, i) => stdout.subarray(i * size, (i + 1) * size));
}

const meanDifference = (a: Buffer, b: Buffer) => a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0) / a.length;

test('a 2-second export through a camera position arrives as a video node of exactly 60 H.264 frames at 1280 × 720', async () => {
  await desk().getByRole('button', { name: '添加机位' }).click();
  await desk().getByRole('button', { name: '时间轴', exact: true }).click();
  const exportButton = desk().getByRole('region', { name: '时间轴' }).getByRole('button', { name: '导出视频到画布' });
  await exportButton.click();
  // Software rendering on a shared machine draws a few frames a second.
  await nodeCard(page, '机位02').waitFor({ timeout: 90_000 });
  await expect(exportButton.isEnabled()).resolves.toBe(true);
  await saved(page);

  const node = (await storedCanvas(page, env.server.origin, projectId)).nodes.find((item) => item.title === '机位02')!;
  expect(node.type).toBe('video');
  expect(node.metadata).toMatchObject({ ratio: '1280:720', durationMs: 2000 });
  const url = new URL(String(node.metadata.url), env.server.origin).toString();
  const response = await env.browser.context.request.get(url);
  expect(response.ok()).toBe(true);
  const file = join(scratch, 'export.mp4');
  await writeFile(file, await response.body());
  expect(await probe(file)).toEqual({ codec_name: 'h264', width: 1280, height: 720, nb_read_frames: '60' });
  // Neighbouring frames are a thirtieth of a second apart, the first and the last two seconds.
  const frames = await greyFrames(file);
  const step = meanDifference(frames[29], frames[30]);
  const whole = meanDifference(frames[0], frames[59]);
  expect(whole).toBeGreaterThan(0.5);
  expect(whole).toBeGreaterThan(4 * step);
}, 120_000);

test('a four-way capture stores four screenshots on a new camera position and sends them as four image nodes', async () => {
  const cameras = (await directorProject()).cameras.length;
  const camera = `机位${String(cameras + 1).padStart(2, '0')}`;
  const names = ['01', '02', '03', '04'].map((index) => `${camera}-截图${index}`);
  await desk().getByRole('button', { name: '四方位截图' }).click();
  await expect.poll(() => desk().locator('.capture-card figcaption').allTextContents()).toEqual(names);
  // Four different directions give four different pictures.
  const pictures = await desk().locator('.capture-card img').evaluateAll((images) => images.map((image) => (image as HTMLImageElement).src));
  expect(new Set(pictures).size).toBe(4);

  await desk().getByRole('tab', { name: '摄像机截图' }).click();
  await desk().getByRole('region', { name: `${camera}截图` }).waitFor();
  // The viewer covers the whole page, not just the inspector that opened it.
  await desk().locator('.capture-card img').first().click();
  const viewer = desk().getByRole('dialog', { name: '相机截图查看器' });
  const covered = () => viewer.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return [box.width - innerWidth, box.height - innerHeight];
  });
  await expect.poll(covered).toEqual([0, 0]);
  await page.keyboard.press('Escape');
  await viewer.waitFor({ state: 'detached' });
  await desk().getByRole('button', { name: '发送到画布', exact: true }).click();
  // The new nodes may lie outside the drawn part of the canvas, so the stored canvas is asked.
  const stored = async () =>
    (await storedCanvas(page, env.server.origin, projectId)).nodes.filter((item) => names.includes(item.title)).map((item) => [item.title, item.type]).sort();
  await expect.poll(stored, { timeout: 30_000 }).toEqual(names.map((name) => [name, 'image']));
});

/** A PNG of the given size drawn in the desk's page. */
const png = async (width: number, height: number) =>
  Buffer.from(
    await deskFrame().evaluate(
      ([w, h]) => {
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const context = canvas.getContext('2d')!;
        const gradient = context.createLinearGradient(0, 0, w, h);
        gradient.addColorStop(0, '#2050a0');
        gradient.addColorStop(1, '#f0a040');
        context.fillStyle = gradient;
        context.fillRect(0, 0, w, h);
        return canvas.toDataURL('image/png').split(',')[1];
      },
      [width, height],
    ),
    'base64',
  );

test('importing panoramas: 2:1 is used as it is, 3:2 becomes a backdrop picture, other files are refused', async () => {
  // The scene inspector, where an imported panorama shows, belongs to the director view.
  await desk().getByRole('button', { name: '导演视角' }).click();
  const chooser = desk().locator('input[type=file][accept=".jpg,.jpeg,.png,.webp"]');
  await chooser.setInputFiles({ name: '全景.png', mimeType: 'image/png', buffer: await png(800, 400) });
  await desk().getByRole('img', { name: '全景.png 全景图缩略图' }).waitFor();
  await expect.poll(async () => (await directorProject()).assets.map((asset) => [asset.fileName, asset.projectionMode])).toEqual([
    ['全景.png', 'equirectangular'],
  ]);

  await chooser.setInputFiles({ name: '街景.png', mimeType: 'image/png', buffer: await png(600, 400) });
  await desk().getByRole('img', { name: '街景.png 全景图缩略图' }).waitFor({ timeout: 20_000 });
  await expect.poll(async () => (await directorProject()).assets.length).toBe(2);
  const project = await directorProject();
  const backdrop = project.assets.find((asset) => asset.fileName === '街景.png')!;
  expect(backdrop.projectionMode).toBe('backdrop');
  expect(project.panoramaAssetId).toBe(backdrop.id);
  const size = await deskFrame().evaluate(async (url) => {
    const image = await createImageBitmap(await (await fetch(url)).blob());
    return [image.width, image.height, url.slice(0, 15)];
  }, backdrop.url);
  expect(size).toEqual([2048, 1024, 'data:image/jpeg']);

  await chooser.setInputFiles({ name: '动图.gif', mimeType: 'image/gif', buffer: Buffer.from('GIF89a') });
  await expect.poll(() => desk().getByRole('alert').textContent()).toBe('当前全景图仅支持 JPG / PNG / WEBP');
  expect((await directorProject()).assets).toHaveLength(2);
});
