import { useStudio } from '../../store/studio';
import { listedProjects } from './projectEntries';
import { listProjects } from './projectService';

export interface ListLoad {
  /** Keep "刚刚" on the projects this page has just made (see listedProjects). */
  keepJustNow?: boolean;
  /** False once a newer load has started; its answer is the one that counts. */
  stillWanted?: () => boolean;
}

/**
 * Replaces the stored list by the service's and, when no project is current
 * yet, makes the first listed one current. A failed listing leaves the list
 * as it was and is raised to the caller.
 */
export async function loadProjectList({ keepJustNow = false, stillWanted = () => true }: ListLoad = {}): Promise<void> {
  const entries = await listProjects();
  if (!stillWanted()) return;
  const studio = useStudio.getState();
  studio.setProjects(listedProjects(entries, studio.projects, keepJustNow));
  if (!useStudio.getState().currentProjectId && entries.length > 0) studio.setCurrentProject(entries[0].id);
}
