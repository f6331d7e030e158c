// The project's asset library on the service: uploads and the listing.
import { apiRequest } from '../../api';
import type { NativeAsset } from '../core/types';
import type { UploadKind } from './rules';

export interface UploadRequest {
  projectId: string;
  kind: UploadKind;
  name: string;
  file: Blob;
}

// A multiple of 3 bytes, so that the pieces' base64 texts join without padding.
const PIECE_BYTES = 3 * 1024 * 1024;

function base64Of(piece: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = reader.result as string;
      resolve(text.slice(text.indexOf(',') + 1));
    };
    reader.onerror = () => reject(new Error('无法读取文件'));
    reader.readAsDataURL(piece);
  });
}

/**
 * The upload's JSON body with the file inside as a data URL. It is put
 * together as a Blob, piece by piece, so that a large video never sits in the
 * page's memory as one long text (nor twice, as JSON.stringify would make it).
 */
export async function uploadBody({ projectId, kind, name, file }: UploadRequest): Promise<Blob> {
  const head = JSON.stringify({ projectId, kind, name, dataUrl: `data:${file.type || 'application/octet-stream'};base64,` });
  const parts: BlobPart[] = [head.slice(0, -2)];
  for (let start = 0; start < file.size; start += PIECE_BYTES) parts.push(await base64Of(file.slice(start, start + PIECE_BYTES)));
  parts.push('"}');
  return new Blob(parts, { type: 'application/json' });
}

/** Stores a file in the project's library and gives back its address as the service wrote it. */
export async function uploadAsset(request: UploadRequest, onProgress: (fraction: number) => void): Promise<string> {
  const body = await uploadBody(request);
  const answer = await apiRequest<{ url?: unknown }>('/assets', {
    method: 'POST',
    body,
    headers: { 'Content-Type': 'application/json' },
    onUploadProgress: (sent, total) => onProgress(total > 0 ? sent / total : 0),
  });
  if (typeof answer.url !== 'string' || !answer.url) throw new Error('服务未返回素材地址');
  return answer.url;
}

/** The project's assets; anything but a list reads as none. */
export async function listAssets(projectId: string): Promise<NativeAsset[]> {
  const answer = await apiRequest<{ data?: unknown }>(`/assets?projectId=${encodeURIComponent(projectId)}`);
  return Array.isArray(answer?.data) ? (answer.data as NativeAsset[]) : [];
}
