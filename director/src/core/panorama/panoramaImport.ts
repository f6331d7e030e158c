/** Failures of a panorama import, as the user reads them. */
export const PANORAMA_MESSAGES = {
  unsupportedFile: '当前全景图仅支持 JPG / PNG / WEBP',
  unreadable: '无法读取全景图尺寸，请重新选择图片',
  noDrawingSurface: '当前环境无法生成全景图，请稍后重试',
} as const;

const ACCEPTED_ENDINGS = ['.jpg', '.jpeg', '.png', '.webp'];

export const isPanoramaFileName = (name: string): boolean => {
  const lower = name.toLowerCase();
  return ACCEPTED_ENDINGS.some((ending) => lower.endsWith(ending));
};

const TWO_TO_ONE_TOLERANCE = 0.02;

/** A picture this close to 2:1 is a full sphere already and is used as it is. */
export const isTwoToOne = (width: number, height: number): boolean =>
  height > 0 && Math.abs(width / height - 2) <= TWO_TO_ONE_TOLERANCE + 1e-9;

const MIN_BACKDROP_WIDTH = 2048;
const MAX_BACKDROP_WIDTH = 4096;

/** The 2:1 picture a non-panoramic image is stretched around the scene in. */
export function backdropSize(width: number, height: number): { width: number; height: number } {
  const wanted = Math.max(width, 2 * height, MIN_BACKDROP_WIDTH);
  let W = Math.round(Math.min(Math.max(wanted, MIN_BACKDROP_WIDTH), MAX_BACKDROP_WIDTH));
  if (W % 2 === 1) W += 1;
  return { width: W, height: W / 2 };
}

/** Where the image is drawn so that it covers the whole backdrop, centred. */
export function coverPlacement(image: { width: number; height: number }, target: { width: number; height: number }) {
  const factor = Math.max(target.width / image.width, target.height / image.height);
  const width = image.width * factor;
  const height = image.height * factor;
  return { factor, x: (target.width - width) / 2, y: (target.height - height) / 2, width, height };
}
