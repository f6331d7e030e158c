import { apiRequest } from '../../api';
import type { ProjectType } from '../../types';
import type { ProjectEntry } from './projectEntries';

export async function listProjects(): Promise<ProjectEntry[]> {
  const answer = await apiRequest<{ data?: ProjectEntry[] }>('/projects');
  return Array.isArray(answer.data) ? answer.data : [];
}

export function createProject(name: string, type: ProjectType): Promise<ProjectEntry> {
  return apiRequest<ProjectEntry>('/projects', { method: 'POST', json: { name: name.trim(), type } });
}

export function fetchProjectExport(id: string): Promise<unknown> {
  return apiRequest(`/projects/${id}/export`);
}

export function importProjectDocument(document: unknown): Promise<ProjectEntry> {
  return apiRequest<ProjectEntry>('/projects/import', { method: 'POST', json: document });
}
