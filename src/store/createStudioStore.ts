import { create } from 'zustand';
import type { Chapter, Project, ProviderSettings, User } from '../types';
import type { DeferredWrites } from './deferredWrites';
import { STUDIO_STORAGE_KEY, loadStudioData, serializeStudio, type StudioData } from './studioRecord';

export interface StudioActions {
  setUser(user: User | null): void;
  logout(): void;
  setProjects(projects: Project[]): void;
  setCurrentProject(id: string): void;
  setChapters(chapters: Chapter[]): void;
  updateChapter(id: string, patch: Partial<Chapter>): void;
  saveSettings(settings: ProviderSettings): void;
}

export type Store = StudioData & StudioActions;

export type KeyValueStore = Pick<Storage, 'getItem' | 'setItem'>;

function dataOf(store: Store): StudioData {
  const { user, projects, currentProjectId, chapters, settings } = store;
  return { user, projects, currentProjectId, chapters, settings };
}

export function createStudioStore(storage: KeyValueStore, defaults: ProviderSettings, later: DeferredWrites) {
  return create<Store>()((set, get) => {
    const write = () => storage.setItem(STUDIO_STORAGE_KEY, serializeStudio(dataOf(get())));
    // The change takes effect in memory first; a failed write is then raised
    // to whoever called the action. The write holds every field, so one
    // still waiting for a chapter change is done by it.
    const commit = (change: Partial<StudioData>) => {
      set(change);
      later.drop(STUDIO_STORAGE_KEY);
      write();
    };
    // Chapters change at every keystroke and are never read back from the
    // device (the service owns them), so their write waits for a quiet moment
    // instead of serialising a long chapter per key.
    const commitChapters = (change: (store: Store) => Partial<StudioData>) => {
      set(change);
      later.defer(STUDIO_STORAGE_KEY, () => {
        try {
          write();
        } catch (error) {
          // Nobody is left to tell: the chapters are in memory and on their way to the service.
          console.warn('The studio state could not be written to this device.', error);
        }
      });
    };
    return {
      ...loadStudioData(storage.getItem(STUDIO_STORAGE_KEY), defaults),
      setUser: (user) => commit({ user }),
      logout: () => commit({ user: null, projects: [], chapters: [], currentProjectId: '', settings: defaults }),
      setProjects: (projects) => commit({ projects }),
      setCurrentProject: (currentProjectId) => commit({ currentProjectId }),
      setChapters: (chapters) => commitChapters(() => ({ chapters })),
      updateChapter: (id, patch) =>
        commitChapters((store) => ({
          chapters: store.chapters.map((chapter) => (chapter.id === id ? { ...chapter, ...patch } : chapter)),
        })),
      saveSettings: (settings) => commit({ settings: { ...settings, apiKey: '' } }),
    };
  });
}
