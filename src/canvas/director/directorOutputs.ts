import type { DirectorLinkNode } from './canvasShapes';

// Where screenshots and videos sent from a desk land on the canvas: to the
// right of the director node, stacked downward by its outgoing connections.

const COLUMN_GAP = 120;
const IMAGE_STEP = 280;
const VIDEO_STEP = 300;

const withoutEnding = (name: string, ending: RegExp) => name.replace(ending, '');

export interface PlacedNode {
  title: string;
  position: { x: number; y: number };
  width: number;
  height: number;
}

/** A screenshot node; `outgoing` is the number of connections leaving the director node now. */
export function placeCapture(director: DirectorLinkNode, fileName: string, outgoing: number): PlacedNode {
  return {
    title: withoutEnding(fileName, /\.png$/i),
    position: { x: director.position.x + director.width + COLUMN_GAP, y: director.position.y + outgoing * IMAGE_STEP },
    width: 400,
    height: 225,
  };
}

/** A video node sized to the recording's shape within 260–480 × 160–320. */
export function placeVideo(
  director: DirectorLinkNode,
  fileName: string,
  outgoing: number,
  pixelWidth: number,
  pixelHeight: number,
): PlacedNode {
  const width = Math.min(480, Math.max(260, pixelWidth));
  const height = Math.min(320, Math.max(160, Math.round((width * pixelHeight) / Math.max(1, pixelWidth))));
  return {
    title: withoutEnding(fileName, /\.mp4$/i),
    position: { x: director.position.x + director.width + COLUMN_GAP, y: director.position.y + outgoing * VIDEO_STEP },
    width,
    height,
  };
}

/** Metadata of a video node made from a desk recording. */
export function videoMetadata(url: string, pixelWidth: number, pixelHeight: number, durationSeconds: number) {
  return {
    url,
    content: '导演台时间轴导出视频',
    status: 'success' as const,
    ratio: `${pixelWidth}:${pixelHeight}`,
    durationMs: Math.round(durationSeconds * 1000),
  };
}

export function captureMetadata(url: string) {
  return { url, content: '导演台机位截图', status: 'success' as const, ratio: '16:9' };
}
