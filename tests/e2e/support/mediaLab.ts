import type { Page } from 'playwright-core';
import { encodePng } from '../../../tools/fake-provider/png.mjs';
import { openSignedIn, type ProjectSeed, type SignedInStudio } from './accounts';
import type { TestEnvironment } from './environment';
import type { FakeProvider } from './fakeProvider';

/** The models the service uses for the lab's tests, and the studio's stored settings show. */
export const LAB_MODELS = { image: ['gpt-image-1'], video: ['sora-2'] };

const LAB_MODEL_SETTINGS = {
  chatModel: '',
  imageModel: LAB_MODELS.image[0],
  videoModel: LAB_MODELS.video[0],
  chatModels: [],
  imageModels: LAB_MODELS.image,
  videoModels: LAB_MODELS.video,
};

const STUDIO_RECORD = JSON.stringify({
  version: 3,
  state: { user: null, projects: [], currentProjectId: '', chapters: [], settings: { baseUrl: '', apiKey: '', ...LAB_MODEL_SETTINGS } },
});

/**
 * A new account whose provider key and models are saved on the service and in
 * the studio's stored settings, signed in in a context of its own.
 */
export async function openLabStudio(env: TestEnvironment, projects: ProjectSeed[] = []): Promise<SignedInStudio> {
  const studio = await openSignedIn(env, {
    projects,
    prepare: async (context) => {
      await context.addInitScript((record) => {
        // Only the first load: later loads keep what the page itself stored.
        if (!localStorage.getItem('tovani-studio-v1')) localStorage.setItem('tovani-studio-v1', record);
      }, STUDIO_RECORD);
    },
  });
  await studio.session.call('PUT', '/provider/models', { apiKey: 'sk-e2e-key', ...LAB_MODEL_SETTINGS });
  return studio;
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

interface RecordedRequest {
  method: string;
  path: string;
  body: Record<string, unknown> | null;
}

/** The requests the provider received on a path, oldest first. */
export async function providerRequests(provider: FakeProvider, method: string, path: string): Promise<RecordedRequest[]> {
  const { data } = (await provider.control('requests')) as { data: RecordedRequest[] };
  return data.filter((request) => request.method === method && request.path === path);
}

export const historyRows = (page: Page) => page.locator('.history-row');
export const firstBadge = (page: Page) => historyRows(page).first().locator('.task-badge');
