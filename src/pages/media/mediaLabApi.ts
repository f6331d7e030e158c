import { apiFetch, apiRequest } from '../../api';

/**
 * The task list answer as it came, for the current project or, without one,
 * all of the user's. The page compares it with the previous answer before
 * reading it: most refreshes bring nothing new.
 */
export async function fetchTaskListText(projectId: string): Promise<string> {
  const query = projectId ? `?projectId=${encodeURIComponent(projectId)}` : '';
  const response = await apiFetch(`/tasks${query}`);
  // A failed refresh is never shown, so its message is not read.
  if (!response.ok) throw new Error(`请求失败 ${response.status}`);
  return response.text();
}

/** The rows of a task list answer; anything unreadable lists nothing. */
export function taskRows(text: string): unknown {
  try {
    return (JSON.parse(text) as { data?: unknown } | null)?.data;
  } catch {
    return undefined;
  }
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
