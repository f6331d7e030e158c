import { resolveMediaUrl } from '../../api';

export const THUMBNAIL_MAX_WIDTH = 360;
export const THUMBNAIL_MAX_HEIGHT = 240;
const THUMBNAIL_QUALITY = 0.76;

/** Fits a picture into 360 × 240 without ever enlarging it; each side at least one pixel. */
export function thumbnailSize(naturalWidth: number, naturalHeight: number): { width: number; height: number } {
  const scale = Math.min(1, THUMBNAIL_MAX_WIDTH / naturalWidth, THUMBNAIL_MAX_HEIGHT / naturalHeight);
  return {
    width: Math.max(1, Math.round(naturalWidth * scale)),
    height: Math.max(1, Math.round(naturalHeight * scale)),
  };
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    // Drawn onto a canvas that is read back, so it must not taint it.
    image.crossOrigin = 'anonymous';
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('缩略图图片加载失败'));
    image.src = resolveMediaUrl(url);
  });
}

/** A small JPEG of a generated picture, as a data URL. */
export async function createThumbnail(url: string): Promise<string> {
  const image = await loadImage(url);
  const { width, height } = thumbnailSize(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('无法创建缩略图');
  context.drawImage(image, 0, 0, width, height);
  return canvas.toDataURL('image/jpeg', THUMBNAIL_QUALITY);
}
