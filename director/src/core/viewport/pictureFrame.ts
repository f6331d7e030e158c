export interface AspectRatio {
  id: string;
  label: string;
  /** Width over height; null for no frame. */
  value: number | null;
}

export const ASPECT_RATIOS: readonly AspectRatio[] = [
  { id: 'auto', label: '自动', value: null },
  { id: '1:1', label: '1:1', value: 1 },
  { id: '2:1', label: '2:1', value: 2 },
  { id: '3:4', label: '3:4', value: 3 / 4 },
  { id: '4:3', label: '4:3', value: 4 / 3 },
  { id: '16:9', label: '16:9', value: 16 / 9 },
  { id: '21:9', label: '21:9', value: 21 / 9 },
  { id: '9:16', label: '9:16', value: 9 / 16 },
];

/** The ratio of a frame id; "auto" and ids outside the table give no frame. */
export const aspectRatioValue = (id: string): number | null => ASPECT_RATIOS.find((ratio) => ratio.id === id)?.value ?? null;

export const LEFT_SIDEBAR_WIDTH = 220;
export const RIGHT_SIDEBAR_WIDTH = 300;
const MARGIN = 40;
const MIN_TOOLBAR_HEIGHT = 44;

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface FrameLayout {
  viewWidth: number;
  viewHeight: number;
  toolbarHeight: number;
  sidebarsShown: boolean;
  /** Height of the open timeline panel, 0 when it is closed. */
  timelineHeight: number;
}

/** The part of the view that panels, toolbar and margins leave free for the picture. */
export function availableArea({ viewWidth, viewHeight, toolbarHeight, sidebarsShown, timelineHeight }: FrameLayout): Rect {
  const left = MARGIN + (sidebarsShown ? LEFT_SIDEBAR_WIDTH : 0);
  const right = MARGIN + (sidebarsShown ? RIGHT_SIDEBAR_WIDTH : 0);
  const bottomPadding = MARGIN + MARGIN + Math.max(toolbarHeight, MIN_TOOLBAR_HEIGHT) + timelineHeight;
  const bottom = Math.max(bottomPadding, MARGIN);
  return {
    left,
    top: MARGIN,
    width: Math.max(0, viewWidth - left - right),
    height: Math.max(0, viewHeight - MARGIN - bottom),
  };
}

/** The largest rectangle of the ratio inside the free area, centred in it; null without a frame. */
export function pictureFrame(layout: FrameLayout, ratioId: string): Rect | null {
  const ratio = aspectRatioValue(ratioId);
  if (ratio === null) return null;
  const area = availableArea(layout);
  const width = Math.min(area.width, area.height * ratio);
  const height = width / ratio;
  return {
    left: area.left + (area.width - width) / 2,
    top: area.top + (area.height - height) / 2,
    width,
    height,
  };
}
