import type { PixelSize } from './rules';

/** The pixel size of a picture file, read by the browser's own decoder. */
export function imageSize(file: Blob): Promise<PixelSize> {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const image = new Image();
    const done = () => URL.revokeObjectURL(url);
    image.onload = () => {
      done();
      resolve({ width: image.naturalWidth, height: image.naturalHeight });
    };
    image.onerror = () => {
      done();
      reject(new Error('image could not be decoded'));
    };
    image.src = url;
  });
}
