import { nodeRect, rectBetween, rectsOverlap } from './geometry';
import type { NativeNode, Point } from './types';

/** The selection after a marquee from `start` to `end`: it only ever adds nodes. */
export function marqueeSelection(nodes: readonly NativeNode[], selection: ReadonlySet<string>, start: Point, end: Point): Set<string> {
  const area = rectBetween(start, end);
  const next = new Set(selection);
  for (const node of nodes) {
    if (rectsOverlap(nodeRect(node), area)) next.add(node.id);
  }
  return next;
}
