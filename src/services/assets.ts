import { apiRequest, resolveMediaUrl } from '../api';

export type AssetKind = 'image' | 'video' | 'audio';

export interface AssetUpload {
  projectId: string;
  kind: AssetKind;
  name: string;
  /** The whole file as a base64 `data:` URL. */
  dataUrl: string;
}

/** Stores a file in the project's asset library; answers the URL to show it at. */
export async function uploadAsset(upload: AssetUpload): Promise<string> {
  // Straight to the service: the desktop relay would hold a large body whole.
  const answer = await apiRequest<{ url?: string }>('/assets', { method: 'POST', json: upload, direct: true });
  if (!answer?.url) throw new Error('服务没有返回素材地址');
  return resolveMediaUrl(answer.url);
}

/** Reads a file or blob as a base64 `data:` URL. */
export function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(new Error('无法读取文件'));
    reader.readAsDataURL(blob);
  });
}
