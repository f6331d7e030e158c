import { useStudio } from '../../store/studio';
import type { Project } from '../../types';
import { freshProject, type ProjectEntry } from './projectEntries';

export interface Adopted {
  project: Project;
  /** Why this device could not store the change, or null. The change holds in memory either way. */
  storageError: unknown;
}

function attempt(write: () => void): unknown {
  try {
    write();
    return null;
  } catch (error) {
    return error;
  }
}

/**
 * Puts a project the service has just made at the front of the list and makes
 * it current. The project exists on the service already, so a local storage
 * failure must not lose it from view: both changes are applied in memory
 * whatever the storage says, and the failure is handed back to be reported.
 */
export function adoptProject(entry: ProjectEntry): Adopted {
  const project = freshProject(entry);
  const listed = attempt(() => useStudio.getState().setProjects([project, ...useStudio.getState().projects]));
  const chosen = attempt(() => useStudio.getState().setCurrentProject(project.id));
  return { project, storageError: listed ?? chosen };
}

/** Makes a listed project current; a storage failure is handed back as for adoptProject. */
export function chooseProject(project: Project): unknown {
  return attempt(() => useStudio.getState().setCurrentProject(project.id));
}
