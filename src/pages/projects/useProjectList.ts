import { useEffect } from 'react';
import { useStudio } from '../../store/studio';
import { listedProject } from './projectEntries';
import { listProjects } from './projectService';

/** Reloads the project list when the page opens and whenever the current project changes. */
export function useProjectList(currentProjectId: string) {
  useEffect(() => {
    let alive = true;
    listProjects()
      .then((entries) => {
        // A newer reload has started; its answer is the one that counts.
        if (!alive) return;
        const studio = useStudio.getState();
        studio.setProjects(entries.map((entry) => listedProject(entry)));
        if (!studio.currentProjectId && entries.length > 0) studio.setCurrentProject(entries[0].id);
      })
      // The list stays as it was; nothing is reported for a background listing.
      .catch(() => {});
    return () => {
      alive = false;
    };
  }, [currentProjectId]);
}
