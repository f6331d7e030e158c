import { loadProjectList } from '../pages/projects/projectList';
import { useStudio } from '../store/studio';
import type { User } from '../types';

/**
 * Makes a user signed in once the session token is in place. The projects are
 * listed first, so every page (the user centre's figures, the workspace guard)
 * sees the user's projects from the first moment, not only after the project
 * space has been visited. A failed listing does not hold up the sign-in.
 */
export async function enterStudio(user: User): Promise<void> {
  await loadProjectList().catch(() => {});
  useStudio.getState().setUser(user);
}
