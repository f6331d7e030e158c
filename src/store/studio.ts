import type { ProviderSettings } from '../types';
import { createStudioStore } from './createStudioStore';
import { providerDefaults } from './studioRecord';

export type { Store, StudioActions } from './createStudioStore';

export const defaultProviderSettings: ProviderSettings = providerDefaults(import.meta.env.DEFAULT_MODEL_BASE_URL);

/** The studio's one shared state, loaded from the page's storage before the first render. */
export const useStudio = createStudioStore(window.localStorage, defaultProviderSettings);
