import { openSignedIn, type SignedInOptions, type SignedInStudio } from './accounts';
import type { TestEnvironment } from './environment';

/** The models of each kind, the first one the main model; a kind left out has none. */
export interface StudioModels {
  chat?: string[];
  image?: string[];
  video?: string[];
}

function modelSettings({ chat = [], image = [], video = [] }: StudioModels) {
  return {
    chatModel: chat[0] ?? '',
    imageModel: image[0] ?? '',
    videoModel: video[0] ?? '',
    chatModels: chat,
    imageModels: image,
    videoModels: video,
  };
}

/**
 * A new account whose provider key and models are saved on the service and in
 * the studio's stored settings, signed in in a context of its own.
 */
export async function openStudioWithModels(
  env: TestEnvironment,
  models: StudioModels,
  options: SignedInOptions = {},
): Promise<SignedInStudio> {
  const settings = modelSettings(models);
  const record = JSON.stringify({
    version: 3,
    state: { user: null, projects: [], currentProjectId: '', chapters: [], settings: { baseUrl: '', apiKey: '', ...settings } },
  });
  const studio = await openSignedIn(env, {
    ...options,
    prepare: async (context) => {
      await context.addInitScript((stored) => {
        // Only the first load: later loads keep what the page itself stored.
        if (!localStorage.getItem('tovani-studio-v1')) localStorage.setItem('tovani-studio-v1', stored);
      }, record);
      await options.prepare?.(context);
    },
  });
  await studio.session.call('PUT', '/provider/models', { apiKey: 'sk-e2e-key', ...settings });
  return studio;
}
