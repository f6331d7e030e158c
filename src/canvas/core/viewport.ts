// Where the world lies on the stage. The stage shows the world point (wx, wy)
// at (x + wx · zoom, y + wy · zoom) relative to its top-left corner.
import { boundsOf, nodeCenter } from './geometry';
import type { NativeNode, Point, Rect, Viewport } from './types';

export const MIN_ZOOM = 0.05;
export const MAX_ZOOM = 4;

export interface StageSize {
  width: number;
  height: number;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export function clampZoom(zoom: number): number {
  return clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

/** The world point under a stage position (pixels from the stage's top-left corner). */
export function stageToWorld(viewport: Viewport, stagePoint: Point): Point {
  return { x: (stagePoint.x - viewport.x) / viewport.zoom, y: (stagePoint.y - viewport.y) / viewport.zoom };
}

export function worldToStage(viewport: Viewport, world: Point): Point {
  return { x: viewport.x + world.x * viewport.zoom, y: viewport.y + world.y * viewport.zoom };
}

/** A new zoom with the world point under `anchor` (a stage position) kept in place. */
export function zoomAround(viewport: Viewport, zoom: number, anchor: Point): Viewport {
  const next = clampZoom(zoom);
  const world = stageToWorld(viewport, anchor);
  return { x: anchor.x - world.x * next, y: anchor.y - world.y * next, zoom: next };
}

const WHEEL_BASE = 1.0018;

/** One wheel or trackpad scroll: zooms about the pointer, never pans. */
export function wheelZoom(viewport: Viewport, deltaY: number, pointer: Point): Viewport {
  return zoomAround(viewport, viewport.zoom * WHEEL_BASE ** -deltaY, pointer);
}

/** Zoom set from a button or the slider: the centre of the stage stays put. */
export function zoomAtCenter(viewport: Viewport, zoom: number, stage: StageSize): Viewport {
  return zoomAround(viewport, zoom, { x: stage.width / 2, y: stage.height / 2 });
}

export function resetView(stage: StageSize): Viewport {
  return { x: stage.width / 2, y: stage.height / 2, zoom: 1 };
}

function centreOn(center: Point, zoom: number, stage: StageSize): Viewport {
  return { x: stage.width / 2 - center.x * zoom, y: stage.height / 2 - center.y * zoom, zoom };
}

/** Frames every node, groups included; an empty canvas resets the view. */
export function fitView(nodes: readonly NativeNode[], stage: StageSize): Viewport {
  const box = boundsOf(nodes);
  if (!box) return resetView(stage);
  const zoom = clamp(Math.min((stage.width - 160) / box.width, (stage.height - 160) / box.height), 0.08, 1.25);
  return centreOn({ x: box.x + box.width / 2, y: box.y + box.height / 2 }, zoom, stage);
}

export function focusNode(node: NativeNode, stage: StageSize): Viewport {
  const zoom = clamp(Math.min((stage.width - 220) / node.width, (stage.height - 180) / node.height), 0.45, 1.25);
  return centreOn(nodeCenter(node), zoom, stage);
}

/** The part of the world the stage shows, grown by `margin` screen pixels on every side. */
export function visibleWorld(viewport: Viewport, stage: StageSize, margin = 0): Rect {
  const topLeft = stageToWorld(viewport, { x: -margin, y: -margin });
  return {
    x: topLeft.x,
    y: topLeft.y,
    width: (stage.width + 2 * margin) / viewport.zoom,
    height: (stage.height + 2 * margin) / viewport.zoom,
  };
}
