import { apiRequest } from '../../api';

/** The generation tasks of the current project, or all of the user's without one. */
export async function fetchTasks(projectId: string): Promise<unknown> {
  const query = projectId ? `?projectId=${encodeURIComponent(projectId)}` : '';
  const answer = await apiRequest<{ data?: unknown }>(`/tasks${query}`);
  return answer.data;
}

export async function cancelGenerationTask(taskId: string): Promise<void> {
  await apiRequest(`/tasks/${encodeURIComponent(taskId)}`, { method: 'DELETE' });
}

export async function storeThumbnail(assetId: string, thumbnailDataUrl: string): Promise<void> {
  await apiRequest(`/assets/${assetId}/thumbnail`, { method: 'PUT', json: { thumbnailDataUrl } });
}

/** Files a picture as an image asset of the project and gives back its address as the service wrote it. */
export async function uploadImageAsset(projectId: string, name: string, dataUrl: string): Promise<string> {
  const answer = await apiRequest<{ url?: unknown }>('/assets', {
    method: 'POST',
    json: { projectId, kind: 'image', name, dataUrl },
  });
  if (typeof answer.url !== 'string' || !answer.url) throw new Error('服务未返回素材地址');
  return answer.url;
}
