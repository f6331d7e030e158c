import type { MediaKind } from './labOptions';

const EXTENSION_BY_TYPE: Record<string, string> = {
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/webp': 'webp',
  'image/gif': 'gif',
  'video/mp4': 'mp4',
  'video/webm': 'webm',
};

function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/**
 * The file name a downloaded result is saved under: the stored file's own
 * name when the address has one, else a name made from the kind and the time.
 */
export function mediaFileName(url: string, kind: MediaKind, now: Date): string {
  const dataType = /^data:([^;,]+)/i.exec(url)?.[1]?.toLowerCase();
  if (!dataType) {
    const path = url.split(/[?#]/)[0];
    const last = decoded(path.slice(path.lastIndexOf('/') + 1));
    if (/^[^\\/:*?"<>|]+\.[a-z0-9]{2,5}$/i.test(last)) return last;
  }
  const extension = (dataType && EXTENSION_BY_TYPE[dataType]) ?? (kind === 'video' ? 'mp4' : 'png');
  const stamp = now.toISOString().replace(/\D/g, '').slice(0, 14);
  return `tovani-${kind}-${stamp}.${extension}`;
}
