import { useEffect, useRef } from 'react';
import { loadProjectList } from './projectList';

/** Reloads the project list when the page opens and whenever the current project changes. */
export function useProjectList(currentProjectId: string) {
  const opened = useRef(false);
  useEffect(() => {
    let alive = true;
    // The load on opening shows the service's times; later ones follow a
    // project the page itself just made current and keep its "刚刚".
    const keepJustNow = opened.current;
    opened.current = true;
    // Background listing: a failure leaves the list as it was, silently.
    loadProjectList({ keepJustNow, stillWanted: () => alive }).catch(() => {});
    return () => {
      alive = false;
    };
  }, [currentProjectId]);
}
