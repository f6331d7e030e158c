import type { Page } from 'playwright-core';
import { encodePng } from '../../../tools/fake-provider/png.mjs';
import type { ProjectSeed, SignedInStudio } from './accounts';
import type { TestEnvironment } from './environment';
import type { FakeProvider } from './fakeProvider';
import { openStudioWithModels } from './modelSetup';

/** The models the service uses for the lab's tests, and the studio's stored settings show. */
export const LAB_MODELS = { image: ['gpt-image-1'], video: ['sora-2'] };

/**
 * A new account whose provider key and models are saved on the service and in
 * the studio's stored settings, signed in in a context of its own.
 */
export function openLabStudio(env: TestEnvironment, projects: ProjectSeed[] = []): Promise<SignedInStudio> {
  return openStudioWithModels(env, LAB_MODELS, { projects });
}

/** For `expect.poll` on what the page's four-second refresh brings. */
export const REFRESHED = { timeout: 20_000 };

export type LabKind = '图片生成' | '视频生成';

/** Opens a media lab page from the sidebar. */
export async function openLab(page: Page, kind: LabKind) {
  await page.getByRole('button', { name: kind, exact: true }).click();
  await page.getByRole('heading', { level: 1, name: kind }).waitFor();
}

export interface PickedFile {
  name: string;
  mimeType: string;
  buffer: Buffer;
}

export function pngFile(name: string, seed: number): PickedFile {
  return { name, mimeType: 'image/png', buffer: encodePng(48, 32, seed) };
}

export const dataUrlOf = (file: PickedFile) => `data:${file.mimeType};base64,${file.buffer.toString('base64')}`;

/** Picks a file through the chooser that "添加参考图" opens. */
export async function addReference(page: Page, file: PickedFile) {
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', { name: '添加参考图' }).click();
  await (await chooser).setFiles(file);
}

interface RecordedRequest<Body> {
  method: string;
  path: string;
  body: Body;
  /** The client closed the connection before the answer ended. */
  aborted?: boolean;
}

/** The requests the provider received on a path, oldest first. */
export async function providerRequests<Body = Record<string, unknown> | null>(
  provider: FakeProvider,
  method: string,
  path: string,
): Promise<RecordedRequest<Body>[]> {
  const { data } = (await provider.control('requests')) as { data: RecordedRequest<Body>[] };
  return data.filter((request) => request.method === method && request.path === path);
}

export const historyRows = (page: Page) => page.locator('.history-row');
export const firstBadge = (page: Page) => historyRows(page).first().locator('.task-badge');
