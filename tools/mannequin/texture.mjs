// The base-colour texture: near white, so the character's colour shows true, with a thin soft
// groove where the seam coordinate crosses 0.5 and a darker tone where the accent is high.
import { PNG } from 'pngjs';

export const TEXTURE_SIZE = { width: 32, height: 256 };

const BASE = 0.97;
const ACCENT = 0.6;
const GROOVE_DEPTH = 0.5;
const GROOVE_WIDTH = 0.022;

/** Linear brightness at texture coordinates (u = accent, v = seam). */
export function surfaceTone(u, v) {
  const tone = BASE + (ACCENT - BASE) * u;
  const groove = 1 - GROOVE_DEPTH * Math.exp(-(((v - 0.5) / GROOVE_WIDTH) ** 2));
  return tone * groove;
}

const toSrgb = (linear) => (linear <= 0.0031308 ? 12.92 * linear : 1.055 * linear ** (1 / 2.4) - 0.055);

export function encodeSurfaceTexture() {
  const { width, height } = TEXTURE_SIZE;
  const png = new PNG({ width, height, colorType: 2 });
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const value = Math.round(255 * toSrgb(surfaceTone((x + 0.5) / width, (y + 0.5) / height)));
      const at = (y * width + x) * 4;
      png.data[at] = value;
      png.data[at + 1] = value;
      png.data[at + 2] = value;
      png.data[at + 3] = 255;
    }
  }
  return PNG.sync.write(png, { colorType: 2 });
}
