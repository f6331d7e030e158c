// Moving nodes with the pointer: which nodes move, alignment snapping, and
// settling group membership when they are dropped.
import { moveNodes, withGroupMembers } from './commands';
import { dropGroupFor, shiftIntoGroup } from './groups';
import { mapNodes, withMetadata } from './nodes';
import type { CanvasContent, NativeNode, Point } from './types';

export const SNAP_DISTANCE = 7;
/** Pointer travel (world units) below which a press is still a click. */
export const MOVE_THRESHOLD = 1;

export interface MovingNode {
  id: string;
  start: Point;
}

/**
 * The nodes a press on `pressedId` drags: the selection, and when the pressed
 * node is a group, its members too (members of other selected groups stay).
 * In list order, with their start positions.
 */
export function movingSet(nodes: readonly NativeNode[], selection: ReadonlySet<string>, pressedId: string): MovingNode[] {
  const ids = withGroupMembers(nodes, new Set([pressedId]));
  for (const id of selection) ids.add(id);
  return nodes.filter((node) => ids.has(node.id)).map((node) => ({ id: node.id, start: node.position }));
}

export interface Guides {
  x?: number;
  y?: number;
}

export interface Snap {
  dx: number;
  dy: number;
  guides: Guides;
}

/**
 * One axis of snapping: the first edge or centre of another node (in list
 * order) within reach of the moving node's leading edge or centre.
 */
function snapAxis(start: number, size: number, others: readonly NativeNode[], axis: 'x' | 'y'): { offset: number; guide?: number } {
  const centre = start + size / 2;
  for (const other of others) {
    const origin = other.position[axis];
    const extent = axis === 'x' ? other.width : other.height;
    // Written out rather than looping over a fresh array: this runs for every node on every drag frame.
    for (let step = 0; step <= 2; step += 1) {
      const value = origin + (extent * step) / 2;
      if (Math.abs(value - start) < SNAP_DISTANCE) return { offset: value - start, guide: value };
      if (Math.abs(value - centre) < SNAP_DISTANCE) return { offset: value - centre, guide: value };
    }
  }
  return { offset: 0 };
}

/** The offsets that align the primary moving node (at its raw position) with another node. */
export function snapOffsets(primary: { position: Point; width: number; height: number }, others: readonly NativeNode[]): Snap {
  const x = snapAxis(primary.position.x, primary.width, others, 'x');
  const y = snapAxis(primary.position.y, primary.height, others, 'y');
  return { dx: x.offset, dy: y.offset, guides: { x: x.guide, y: y.guide } };
}

export interface DragFrame {
  content: CanvasContent;
  guides: Guides;
  dropGroupId?: string;
}

/**
 * Where the moving nodes are for a pointer movement `delta` (world units)
 * since the press. `stationary` are the nodes that do not move, in list order.
 */
export function dragFrame(
  content: CanvasContent,
  moving: readonly MovingNode[],
  stationary: readonly NativeNode[],
  delta: Point,
  snap: boolean,
): DragFrame {
  let offset = { dx: 0, dy: 0 };
  let guides: Guides = {};
  const primary = moving.length > 0 ? content.nodes.find((node) => node.id === moving[0].id) : undefined;
  if (snap && primary) {
    const raw = { position: { x: moving[0].start.x + delta.x, y: moving[0].start.y + delta.y }, width: primary.width, height: primary.height };
    const snapped = snapOffsets(raw, stationary);
    offset = snapped;
    guides = snapped.guides;
  }
  const positions = new Map(
    moving.map(({ id, start }) => [id, { x: start.x + delta.x + offset.dx, y: start.y + delta.y + offset.dy }]),
  );
  const next = moveNodes(content, positions);
  const movingNodes = next.nodes.filter((node) => positions.has(node.id));
  return { content: next, guides, dropGroupId: dropGroupFor(next.nodes, movingNodes)?.id };
}

/**
 * Settles membership after a drag that moved: nodes dropped on a group are
 * pulled inside its inner rectangle and join it; nodes dropped elsewhere
 * leave their group. Dragging a group changes no membership.
 */
export function settleDrop(content: CanvasContent, movingIds: ReadonlySet<string>): CanvasContent {
  const moving = content.nodes.filter((node) => movingIds.has(node.id));
  if (moving.length === 0 || moving.some((node) => node.type === 'group')) return content;
  const group = dropGroupFor(content.nodes, moving);
  if (!group) {
    const nodes = mapNodes(content.nodes, (node) =>
      movingIds.has(node.id) && node.metadata.groupId !== undefined ? withMetadata(node, { groupId: undefined }) : node,
    );
    return { ...content, nodes };
  }
  const shift = shiftIntoGroup(group, moving);
  const nodes = mapNodes(content.nodes, (node) => {
    if (!movingIds.has(node.id)) return node;
    const placed = { ...node, position: { x: node.position.x + shift.x, y: node.position.y + shift.y } };
    return withMetadata(placed, { groupId: group.id });
  });
  return { ...content, nodes };
}
