// The overview in the stage's corner: every node as a small rectangle and the
// visible part of the world as a frame.
import { metaFor } from './catalog';
import { boundsOf } from './geometry';
import type { NativeNode, Point, Rect, Viewport } from './types';
import type { StageSize } from './viewport';

export const MINIMAP_WIDTH = 220;
export const MINIMAP_HEIGHT = 140;
const BOUNDS_MARGIN = 250;
const EMPTY_BOUNDS: Rect = { x: -500, y: -300, width: 1000, height: 600 };

export interface MinimapScale {
  bounds: Rect;
  scale: number;
  offsetX: number;
  offsetY: number;
}

export function minimapScale(nodes: readonly NativeNode[]): MinimapScale {
  const box = boundsOf(nodes);
  const bounds = box
    ? { x: box.x - BOUNDS_MARGIN, y: box.y - BOUNDS_MARGIN, width: box.width + 2 * BOUNDS_MARGIN, height: box.height + 2 * BOUNDS_MARGIN }
    : EMPTY_BOUNDS;
  const scale = Math.min(MINIMAP_WIDTH / bounds.width, MINIMAP_HEIGHT / bounds.height);
  return {
    bounds,
    scale,
    offsetX: (MINIMAP_WIDTH - bounds.width * scale) / 2,
    offsetY: (MINIMAP_HEIGHT - bounds.height * scale) / 2,
  };
}

export interface MinimapRect extends Rect {
  color: string;
}

/** A node as drawn on the minimap: never smaller than 2 × 2 px, in its kind's colour. */
export function minimapNodeRect(map: MinimapScale, node: NativeNode): MinimapRect {
  return {
    x: (node.position.x - map.bounds.x) * map.scale + map.offsetX,
    y: (node.position.y - map.bounds.y) * map.scale + map.offsetY,
    width: Math.max(2, node.width * map.scale),
    height: Math.max(2, node.height * map.scale),
    color: metaFor(node.type).color,
  };
}

export function minimapFrame(map: MinimapScale, viewport: Viewport, stage: StageSize): Rect {
  return {
    x: (-viewport.x / viewport.zoom - map.bounds.x) * map.scale + map.offsetX,
    y: (-viewport.y / viewport.zoom - map.bounds.y) * map.scale + map.offsetY,
    width: (stage.width / viewport.zoom) * map.scale,
    height: (stage.height / viewport.zoom) * map.scale,
  };
}

/** The viewport that brings the world point under a minimap press to the stage's centre. */
export function minimapPress(map: MinimapScale, press: Point, viewport: Viewport, stage: StageSize): Viewport {
  const world = {
    x: (press.x - map.offsetX) / map.scale + map.bounds.x,
    y: (press.y - map.offsetY) / map.scale + map.bounds.y,
  };
  return { x: stage.width / 2 - world.x * viewport.zoom, y: stage.height / 2 - world.y * viewport.zoom, zoom: viewport.zoom };
}
