import { apiRequest } from '../../api';
import type { Chapter } from '../../types';
import type { CreativeTexts } from './coWriter/coWriterRules';
import type { ChapterFields } from './saving/unsavedFields';
import type { WriterTexts } from './writerKinds';

// The chapter and creative-state calls of the writer pages.

export async function listChapters(projectId: string): Promise<Chapter[]> {
  const answer = await apiRequest<{ data?: Chapter[] }>(`/projects/${projectId}/chapters`);
  return Array.isArray(answer.data) ? answer.data : [];
}

export function createChapter(projectId: string): Promise<Chapter> {
  return apiRequest<Chapter>(`/projects/${projectId}/chapters`, { method: 'POST', json: {} });
}

export function saveChapter(chapterId: string, fields: ChapterFields): Promise<unknown> {
  return apiRequest(`/chapters/${chapterId}`, { method: 'PUT', json: fields });
}

export function deleteChapter(chapterId: string): Promise<unknown> {
  return apiRequest(`/chapters/${chapterId}`, { method: 'DELETE' });
}

export function loadCreativeState(projectId: string): Promise<unknown> {
  return apiRequest(`/projects/${projectId}/creative-state`);
}

export function saveCreativeState(projectId: string, texts: CreativeTexts, kind: WriterTexts['projectType']): Promise<unknown> {
  return apiRequest(`/projects/${projectId}/creative-state`, { method: 'PUT', json: { ...texts, kind } });
}
