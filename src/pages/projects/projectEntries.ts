import type { Project, ProjectType } from '../../types';
import { formatDateTime } from '../../util/dateTime';

/** A project as the service lists it. */
export interface ProjectEntry {
  id: string;
  name: string;
  type: ProjectType;
  progress: number;
  updatedAt?: string;
}

export const JUST_NOW = '刚刚';

export function listedProject(entry: ProjectEntry): Project {
  return { id: entry.id, name: entry.name, type: entry.type, progress: entry.progress, updatedAt: formatDateTime(entry.updatedAt) };
}

export function freshProject(entry: ProjectEntry): Project {
  return { id: entry.id, name: entry.name, type: entry.type, progress: entry.progress, updatedAt: JUST_NOW };
}

/**
 * The list as the service returned it. With `keepJustNow`, projects the page
 * has just made keep their "刚刚": an imported copy then stays distinguishable
 * from its original until the list is next opened.
 */
export function listedProjects(entries: readonly ProjectEntry[], shown: readonly Project[], keepJustNow: boolean): Project[] {
  const justNow = new Set(keepJustNow ? shown.filter((project) => project.updatedAt === JUST_NOW).map((project) => project.id) : []);
  return entries.map((entry) => (justNow.has(entry.id) ? freshProject(entry) : listedProject(entry)));
}

/** Projects whose name contains the search text, ignoring case and surrounding blanks. */
export function matchingProjects(projects: Project[], search: string): Project[] {
  const needle = search.trim().toLowerCase();
  return needle ? projects.filter((project) => project.name.toLowerCase().includes(needle)) : projects;
}
