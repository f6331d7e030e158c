import type { Chapter, Project, ProviderSettings, User } from '../types';

export const STUDIO_STORAGE_KEY = 'tovani-studio-v1';
export const STUDIO_RECORD_VERSION = 3;

export interface StudioData {
  user: User | null;
  projects: Project[];
  currentProjectId: string;
  chapters: Chapter[];
  settings: ProviderSettings;
}

export function providerDefaults(baseUrl: string): ProviderSettings {
  return {
    baseUrl,
    apiKey: '',
    chatModel: '',
    imageModel: '',
    videoModel: '',
    chatModels: [],
    imageModels: [],
    videoModels: [],
  };
}

export function emptyStudioData(settings: ProviderSettings): StudioData {
  return { user: null, projects: [], currentProjectId: '', chapters: [], settings };
}

export function serializeStudio(data: StudioData): string {
  return JSON.stringify({ state: data, version: STUDIO_RECORD_VERSION });
}

type Loose = Record<string, unknown>;

function firstText(...values: unknown[]): string {
  for (const value of values) if (typeof value === 'string' && value !== '') return value;
  return '';
}

function pool(list: unknown, single: string): string[] {
  if (Array.isArray(list)) return list as string[];
  return single ? [single] : [];
}

/** Rebuilds the model settings from a stored object, reading the names earlier records used too. */
export function restoreSettings(stored: unknown, defaults: ProviderSettings): ProviderSettings {
  const old = (stored && typeof stored === 'object' ? stored : {}) as Loose;
  const chatModel = firstText(old.chatModel, old.textModel);
  const imageModel = firstText(old.imageModel);
  const videoModel = firstText(old.videoModel);
  return {
    baseUrl: firstText(old.baseUrl, old.textBaseUrl, defaults.baseUrl),
    apiKey: '',
    chatModel,
    imageModel,
    videoModel,
    chatModels: pool(old.chatModels, chatModel),
    imageModels: pool(old.imageModels, imageModel),
    videoModels: pool(old.videoModels, videoModel),
  };
}

/**
 * Reads the stored record. Only the model settings survive a restart: the
 * user, projects and chapters always come back from the cloud service.
 */
export function loadStudioData(raw: string | null, defaults: ProviderSettings): StudioData {
  const fresh = emptyStudioData(defaults);
  if (raw === null) return fresh;
  let record: Loose;
  try {
    record = JSON.parse(raw);
  } catch {
    return fresh;
  }
  if (!record || typeof record !== 'object') return fresh;
  if (record.version !== STUDIO_RECORD_VERSION) {
    console.warn(`Ignoring stored studio state of version ${JSON.stringify(record.version)}; expected ${STUDIO_RECORD_VERSION}.`);
    return fresh;
  }
  // Of the stored fields only the settings outlive a restart; they are rebuilt
  // field by field, the rest stay at their empty start.
  const state = (record.state && typeof record.state === 'object' ? record.state : {}) as Loose;
  return { ...fresh, settings: restoreSettings(state.settings, defaults) };
}
