// Where the floating inspector sits beside its node.
import type { Rect } from './types';
import type { StageSize } from './viewport';

export interface InspectorPlacement {
  left: number;
  top: number;
  width: number;
  maxHeight: number;
}

const EDGE = 12;
const GAP = 16;

/** `node` is the node's rectangle on the stage (pixels). */
export function inspectorPlacement(stage: StageSize, node: Rect): InspectorPlacement {
  const width = Math.min(320, Math.max(270, stage.width - 24));
  const maxHeight = Math.min(560, Math.max(360, stage.height - 24));
  const right = node.x + node.width;
  let left = right + GAP;
  if (left + width > stage.width - EDGE) left = node.x - width - GAP;
  if (left < EDGE) left = Math.min(Math.max(EDGE, node.x), Math.max(EDGE, stage.width - width - EDGE));
  let top = node.y;
  if (top + maxHeight > stage.height - EDGE) top = stage.height - maxHeight - EDGE;
  if (top < EDGE) top = EDGE;
  return { left, top, width, maxHeight };
}
