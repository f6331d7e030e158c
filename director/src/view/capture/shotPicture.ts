import { labelMetrics, type PixelRect } from '../../core/capture/cropRect';

/** A name to burn into a screenshot, at a point of the drawn picture in device pixels. */
export interface PictureLabel {
  text: string;
  x: number;
  y: number;
}

export interface LabelColours {
  /** Space-separated RGB triples, as the theme defines them. */
  panel: string;
  text: string;
}

/**
 * The PNG of a drawn picture: the crop with its labels, or the whole picture
 * when there is neither a crop nor a label (or no 2D surface to make one).
 */
export function pictureToPng(
  source: HTMLCanvasElement,
  crop: PixelRect | null,
  labels: PictureLabel[],
  scale: { sx: number; sy: number },
  colours: LabelColours,
): string {
  if (!crop && labels.length === 0) return source.toDataURL('image/png');
  const area = crop ?? { x: 0, y: 0, width: source.width, height: source.height };
  const canvas = document.createElement('canvas');
  canvas.width = area.width;
  canvas.height = area.height;
  const context = canvas.getContext('2d');
  if (!context) return source.toDataURL('image/png');
  context.drawImage(source, area.x, area.y, area.width, area.height, 0, 0, area.width, area.height);
  drawLabels(context, area, labels, scale, colours);
  return canvas.toDataURL('image/png');
}

const commaTriple = (triple: string) => triple.trim().split(/\s+/).join(', ');

function drawLabels(
  context: CanvasRenderingContext2D,
  area: PixelRect,
  labels: PictureLabel[],
  { sx, sy }: { sx: number; sy: number },
  colours: LabelColours,
) {
  const { fontPx, padding, height } = labelMetrics(sx, sy);
  context.font = `${fontPx}px sans-serif`;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  for (const label of labels) {
    const width = context.measureText(label.text).width + 2 * padding;
    const x = label.x - area.x;
    const y = label.y - area.y;
    const left = x - width / 2;
    const top = y - height / 2;
    if (left + width < 0 || top + height < 0 || left > area.width || top > area.height) continue;
    context.fillStyle = `rgba(${commaTriple(colours.panel)}, 0.92)`;
    context.beginPath();
    context.roundRect(left, top, width, height, height / 2);
    context.fill();
    context.fillStyle = `rgb(${commaTriple(colours.text)})`;
    context.fillText(label.text, x, y);
  }
}
