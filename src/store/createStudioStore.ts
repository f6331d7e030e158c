import { create } from 'zustand';
import type { Chapter, Project, ProviderSettings, User } from '../types';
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

export function createStudioStore(storage: KeyValueStore, defaults: ProviderSettings) {
  return create<Store>()((set, get) => {
    // The change takes effect in memory first; a failed write is then raised
    // to whoever called the action.
    const commit = (change: Partial<StudioData> | ((store: Store) => Partial<StudioData>)) => {
      set(change);
      storage.setItem(STUDIO_STORAGE_KEY, serializeStudio(dataOf(get())));
    };
    return {
      ...loadStudioData(storage.getItem(STUDIO_STORAGE_KEY), defaults),
      setUser: (user) => commit({ user }),
      logout: () => commit({ user: null, projects: [], chapters: [], currentProjectId: '', settings: defaults }),
      setProjects: (projects) => commit({ projects }),
      setCurrentProject: (currentProjectId) => commit({ currentProjectId }),
      setChapters: (chapters) => commit({ chapters }),
      updateChapter: (id, patch) =>
        commit((store) => ({
          chapters: store.chapters.map((chapter) => (chapter.id === id ? { ...chapter, ...patch } : chapter)),
        })),
      saveSettings: (settings) => commit({ settings: { ...settings, apiKey: '' } }),
    };
  });
}

