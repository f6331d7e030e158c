// Resizing a node from one of its corners.
import type { NativeNode, Point, Rect } from './types';

export const MIN_WIDTH = 190;
export const MIN_HEIGHT = 120;

export type Corner = 'top-left' | 'top-right' | 'bottom-left' | 'bottom-right';

export const corners: readonly Corner[] = ['top-left', 'top-right', 'bottom-left', 'bottom-right'];

/** Videos, and images unless set to resize freely, keep their shape. */
export function keepsAspect(node: NativeNode): boolean {
  return node.type === 'video' || (node.type === 'image' && !node.metadata.freeResize);
}

/**
 * The node's rectangle after the pointer moved by `delta` (world units) since
 * the press on `corner`; the opposite corner stays where it was.
 */
export function resizeRect(start: Rect, corner: Corner, delta: Point, keepAspect: boolean): Rect {
  const left = corner === 'top-left' || corner === 'bottom-left';
  const top = corner === 'top-left' || corner === 'top-right';
  let width = Math.max(MIN_WIDTH, left ? start.width - delta.x : start.width + delta.x);
  let height = Math.max(MIN_HEIGHT, top ? start.height - delta.y : start.height + delta.y);
  if (keepAspect) {
    const ratio = start.width / start.height;
    if (Math.abs(delta.x) >= Math.abs(delta.y)) height = Math.max(MIN_HEIGHT, width / ratio);
    else width = Math.max(MIN_WIDTH, height * ratio);
  }
  return {
    x: left ? start.x + start.width - width : start.x,
    y: top ? start.y + start.height - height : start.y,
    width,
    height,
  };
}
