import { apiRequest } from '../api';
import type {
  CallerSettings,
  DraftVersion,
  VersionEntry,
  VersionPreview,
  VersionRestore,
  WriterOperation,
  WriterResult,
  WriterTarget,
  WritingStructureRecord,
} from './types';

function writingStructurePath(projectId: string) {
  return `/projects/${encodeURIComponent(projectId)}/writing-structure`;
}

function versionsPath(projectId: string) {
  return `/projects/${encodeURIComponent(projectId)}/versions`;
}

/** One AI writer operation; the service writes the chapters it produces itself. */
export function runWriter<Structure = unknown>(
  _settings: CallerSettings,
  projectId: string,
  operation: WriterOperation,
  brief?: string,
  signal?: AbortSignal,
  batchCount?: number,
  target: WriterTarget = {},
): Promise<WriterResult<Structure>> {
  const trimmedBrief = brief?.trim();
  return apiRequest<WriterResult<Structure>>('/ai/writer', {
    method: 'POST',
    json: {
      projectId,
      operation,
      ...(trimmedBrief ? { brief: trimmedBrief } : {}),
      ...(batchCount ? { batchCount } : {}),
      ...(target.chapterId ? { chapterId: target.chapterId } : {}),
      ...(target.replace ? { replace: true } : {}),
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
  return apiRequest<DraftVersion>(versionsPath(projectId), {
    method: 'POST',
    json: { ...(chapterId ? { chapterId } : {}), label, source },
  });
}

/** The project's versions, newest first. */
export async function listVersions(projectId: string): Promise<VersionEntry[]> {
  const answer = await apiRequest<{ data?: VersionEntry[] }>(versionsPath(projectId));
  return Array.isArray(answer.data) ? answer.data : [];
}

export function fetchVersion(projectId: string, versionId: string): Promise<VersionPreview> {
  return apiRequest<VersionPreview>(`${versionsPath(projectId)}/${encodeURIComponent(versionId)}`);
}

/** Brings a version back; the service keeps what it replaces as a version of its own first. */
export function restoreVersion(projectId: string, versionId: string): Promise<VersionRestore> {
  return apiRequest<VersionRestore>(`${versionsPath(projectId)}/${encodeURIComponent(versionId)}/restore`, {
    method: 'POST',
    json: {},
  });
}
