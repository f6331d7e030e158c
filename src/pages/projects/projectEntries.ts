import type { Project, ProjectType } from '../../types';

/** A project as the service lists it. */
export interface ProjectEntry {
  id: string;
  name: string;
  type: ProjectType;
  progress: number;
  updatedAt?: string;
}

export const JUST_NOW = '刚刚';

/** The service's update time in the user's own date and time format. */
export function displayTime(value: string | undefined, locale?: string): string {
  if (!value) return '';
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? value : time.toLocaleString(locale);
}

export function listedProject(entry: ProjectEntry, locale?: string): Project {
  return { id: entry.id, name: entry.name, type: entry.type, progress: entry.progress, updatedAt: displayTime(entry.updatedAt, locale) };
}

export function freshProject(entry: ProjectEntry): Project {
  return { id: entry.id, name: entry.name, type: entry.type, progress: entry.progress, updatedAt: JUST_NOW };
}

/** Projects whose name contains the search text, ignoring case and surrounding blanks. */
export function matchingProjects(projects: Project[], search: string): Project[] {
  const needle = search.trim().toLowerCase();
  return needle ? projects.filter((project) => project.name.toLowerCase().includes(needle)) : projects;
}
