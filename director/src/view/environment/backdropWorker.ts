/// <reference lib="webworker" />
// Builds the seamless backdrop picture away from the page: the seam search
// and the blends touch millions of pixels, which would freeze the desk.
import { BACKDROP_FILL, makeSeamless } from '../../core/panorama/backdropPixels';
import { backdropSize, coverPlacement } from '../../core/panorama/panoramaImport';
import type { BackdropReply, BackdropRequest } from './backdropMessages';

const JPEG_QUALITY = 0.92;

async function build(image: ImageBitmap): Promise<Blob> {
  const size = backdropSize(image.width, image.height);
  const canvas = new OffscreenCanvas(size.width, size.height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw new Error('no 2d context');
  context.fillStyle = BACKDROP_FILL;
  context.fillRect(0, 0, size.width, size.height);
  const place = coverPlacement(image, size);
  context.drawImage(image, place.x, place.y, place.width, place.height);
  image.close();
  const pixels = context.getImageData(0, 0, size.width, size.height);
  makeSeamless(pixels);
  context.putImageData(pixels, 0, 0);
  return canvas.convertToBlob({ type: 'image/jpeg', quality: JPEG_QUALITY });
}

self.onmessage = async (event: MessageEvent<BackdropRequest>) => {
  let reply: BackdropReply;
  try {
    reply = { ok: true, picture: await build(event.data.image) };
  } catch {
    reply = { ok: false };
  }
  self.postMessage(reply);
};
