// Panorama pictures, decoded once per address and shared by every viewer that
// shows them. Decoding a 4096 × 2048 picture on the page's thread (which a
// WebGL upload of a plain <img> does) stalls a pan for tens of milliseconds,
// and thirty full-size stills would hold a gigabyte of decoded pixels; so the
// picture is decoded off the thread, kept at the size a viewer can show, and
// the stills are one small picture per address.
import type { ViewerForm } from './viewMath';

export interface PanoramaPicture {
  /** Upside down, as WebGL expects its rows, and no wider than the form can show. */
  readonly texture: ImageBitmap;
  /** A small picture of the view at the start (centred on the seam), for viewers without a context. */
  readonly still: string;
}

/** Widest texture per form: an inline viewer is a few hundred pixels across, the immersive one fills the window. */
const TEXTURE_WIDTH: Record<ViewerForm, number> = { inline: 2048, immersive: 4096 };
const STILL_WIDTH = 640;

/** The size a picture is scaled down to so that it is at most `limit` wide, keeping its proportions. */
export function fittedSize(width: number, height: number, limit: number): { width: number; height: number } {
  if (width <= limit) return { width, height };
  return { width: limit, height: Math.max(1, Math.round((height * limit) / width)) };
}

async function decode(url: string, form: ViewerForm): Promise<PanoramaPicture> {
  // A media file, not a call to the service's API: read like an <img> with CORS would.
  const response = await fetch(url, { mode: 'cors', credentials: 'omit' });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const full = await createImageBitmap(await response.blob());
  try {
    const size = fittedSize(full.width, full.height, TEXTURE_WIDTH[form]);
    const texture = await createImageBitmap(full, { resizeWidth: size.width, resizeHeight: size.height, resizeQuality: 'high', imageOrientation: 'flipY' });
    return { texture, still: await stillOf(full) };
  } finally {
    full.close();
  }
}

/**
 * The picture turned by half a revolution, so that its middle is the seam the
 * viewer starts on: cropped to the viewer's shape it looks like the first view.
 */
async function stillOf(full: ImageBitmap): Promise<string> {
  const size = fittedSize(full.width, full.height, STILL_WIDTH);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d')!;
  const half = size.width / 2;
  context.drawImage(full, full.width / 2, 0, full.width / 2, full.height, 0, 0, half, size.height);
  context.drawImage(full, 0, 0, full.width / 2, full.height, half, 0, half, size.height);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.85));
  if (!blob) throw new Error('still');
  return URL.createObjectURL(blob);
}

interface Shared {
  users: number;
  picture: Promise<PanoramaPicture>;
}

const shared = new Map<string, Shared>();

/** The decoded picture for a viewer; `release` once the viewer no longer shows it. */
export function borrowPicture(url: string, form: ViewerForm): { picture: Promise<PanoramaPicture>; release(): void } {
  const key = `${form} ${url}`;
  let entry = shared.get(key);
  if (!entry) {
    const picture = decode(url, form);
    entry = { users: 0, picture };
    shared.set(key, entry);
    // A failed load is not kept: the next viewer tries again.
    picture.catch(() => {
      if (shared.get(key) === entry) shared.delete(key);
    });
  }
  entry.users += 1;
  const held = entry;
  let released = false;
  return {
    picture: held.picture,
    release() {
      if (released) return;
      released = true;
      held.users -= 1;
      if (held.users > 0 || shared.get(key) !== held) return;
      shared.delete(key);
      held.picture.then(
        ({ texture, still }) => {
          texture.close();
          URL.revokeObjectURL(still);
        },
        () => {},
      );
    },
  };
}
