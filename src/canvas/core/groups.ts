// Group frames and membership. Groups never nest: only non-group nodes are members.
import { boundsOf, nodeCenter, nodeRect, rectContains } from './geometry';
import type { NativeNode, Point, Rect } from './types';

/** Room around the members, and the node head's height on top. */
const FRAME_PADDING = 42;
const HEAD_HEIGHT = 38;
/** How far dropped nodes stay inside a group's edge. */
export const GROUP_INSET = 24;

/** The frame around a non-empty set of members. */
export function groupFrame(members: readonly NativeNode[]): Rect {
  const box = boundsOf(members)!;
  return {
    x: box.x - FRAME_PADDING,
    y: box.y - FRAME_PADDING - HEAD_HEIGHT,
    width: box.width + 2 * FRAME_PADDING,
    height: box.height + 2 * FRAME_PADDING + HEAD_HEIGHT,
  };
}

export function membersOf(nodes: readonly NativeNode[], groupId: string): NativeNode[] {
  return nodes.filter((node) => node.metadata.groupId === groupId && node.type !== 'group');
}

/** Members of each group, in list order, computed in one pass. */
export function membersByGroup(nodes: readonly NativeNode[]): Map<string, NativeNode[]> {
  const members = new Map<string, NativeNode[]>();
  for (const node of nodes) {
    const groupId = node.metadata.groupId;
    if (groupId === undefined || node.type === 'group') continue;
    const list = members.get(groupId);
    if (list) list.push(node);
    else members.set(groupId, [node]);
  }
  return members;
}

/**
 * The group a drag would drop into: the topmost group that is not moving and
 * holds the centre of at least one moving node. Moving a group drops nowhere.
 */
export function dropGroupFor(nodes: readonly NativeNode[], moving: readonly NativeNode[]): NativeNode | undefined {
  if (moving.some((node) => node.type === 'group')) return undefined;
  const movingIds = new Set(moving.map((node) => node.id));
  const centres: Point[] = moving.map(nodeCenter);
  for (let index = nodes.length - 1; index >= 0; index -= 1) {
    const group = nodes[index];
    if (group.type !== 'group' || movingIds.has(group.id)) continue;
    const frame = nodeRect(group);
    if (centres.some((centre) => rectContains(frame, centre))) return group;
  }
  return undefined;
}

/** One axis of the shift that brings a span inside [innerStart, innerEnd]. */
function shiftInto(start: number, size: number, innerStart: number, innerEnd: number): number {
  if (size > innerEnd - innerStart) return innerStart - start;
  if (start < innerStart) return innerStart - start;
  if (start + size > innerEnd) return innerEnd - (start + size);
  return 0;
}

/** How far to move a set of nodes, together, so that they lie inside the group's inner rectangle. */
export function shiftIntoGroup(group: NativeNode, moving: readonly NativeNode[]): Point {
  const box = boundsOf(moving)!;
  const inner = {
    left: group.position.x + GROUP_INSET,
    top: group.position.y + GROUP_INSET,
    right: group.position.x + group.width - GROUP_INSET,
    bottom: group.position.y + group.height - GROUP_INSET,
  };
  return {
    x: shiftInto(box.x, box.width, inner.left, inner.right),
    y: shiftInto(box.y, box.height, inner.top, inner.bottom),
  };
}
