import { useState } from 'react';
import { useStudio } from '../store/studio';
import type { Project } from '../types';
import { navigationNotice, type Page } from './pages';

export type GoToPage = (next: Page, projectId?: string) => void;

function findProject(id: string, ...lists: Project[][]): Project | undefined {
  if (!id) return undefined;
  for (const list of lists) {
    const found = list.find((project) => project.id === id);
    if (found) return found;
  }
  return undefined;
}

/** The current page and the project notice, both held for this run only. */
export function useNavigation(userId: string | undefined) {
  const [page, setPage] = useState<Page>('home');
  const [notice, setNotice] = useState<string | null>(null);
  const [pageOwner, setPageOwner] = useState(userId);
  const shownProjects = useStudio((store) => store.projects);

  // Signing out keeps the page for the next sign-in, but not the project it
  // was working on: a workspace page is only kept when the new session's
  // current project fits it, otherwise the project space is shown. Done while
  // rendering so the workspace never appears without its project.
  if (userId !== pageOwner) {
    setPageOwner(userId);
    if (userId) {
      const studio = useStudio.getState();
      if (navigationNotice(page, findProject(studio.currentProjectId, studio.projects))) setPage('home');
      setNotice(null);
    }
  }

  const goToPage: GoToPage = (next, projectId) => {
    const studio = useStudio.getState();
    // A project created or imported a moment ago may not have reached this
    // render yet, so the store's own list is asked as well.
    const project = findProject(projectId ?? studio.currentProjectId, shownProjects, studio.projects);
    const refusal = navigationNotice(next, project);
    setNotice(refusal);
    setPage(refusal ? 'home' : next);
  };

  return { page, notice, goToPage, clearNotice: () => setNotice(null) };
}
