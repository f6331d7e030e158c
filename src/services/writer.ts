import { apiRequest } from '../api';
import type { CallerSettings, DraftVersion, WriterOperation, WriterResult, WritingStructureRecord } from './types';

function writingStructurePath(projectId: string) {
  return `/projects/${encodeURIComponent(projectId)}/writing-structure`;
}

/** One AI writer operation; the service writes the chapters it produces itself. */
export function runWriter<Structure = unknown>(
  _settings: CallerSettings,
  projectId: string,
  operation: WriterOperation,
  brief?: string,
  signal?: AbortSignal,
  batchCount?: number,
): Promise<WriterResult<Structure>> {
  const trimmedBrief = brief?.trim();
  return apiRequest<WriterResult<Structure>>('/ai/writer', {
    method: 'POST',
    json: {
      projectId,
      operation,
      ...(trimmedBrief ? { brief: trimmedBrief } : {}),
      ...(batchCount ? { batchCount } : {}),
    },
    signal,
  });
}

export function fetchWritingStructure<Structure = unknown>(projectId: string): Promise<WritingStructureRecord<Structure>> {
  return apiRequest<WritingStructureRecord<Structure>>(writingStructurePath(projectId));
}

export function saveWritingStructure<Structure>(projectId: string, structure: Structure): Promise<WritingStructureRecord<Structure>> {
  return apiRequest<WritingStructureRecord<Structure>>(writingStructurePath(projectId), { method: 'PUT', json: { structure } });
}

export function createDraftVersion(projectId: string, chapterId?: string, label = '手动保存', source = 'manual'): Promise<DraftVersion> {
  return apiRequest<DraftVersion>(`/projects/${encodeURIComponent(projectId)}/versions`, {
    method: 'POST',
    json: { ...(chapterId ? { chapterId } : {}), label, source },
  });
}
