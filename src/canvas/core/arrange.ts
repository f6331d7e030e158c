// Lays a flow out in columns by the longest path from its sources.
import { fitAllGroups, moveNodes, type Edit } from './commands';
import type { CanvasContent, NativeNode, Point } from './types';

const COLUMN_GAP = 180;
const ROW_GAP = 72;

/** Each candidate's column: the length of the longest path reaching it. */
function levelsOf(candidates: readonly NativeNode[], content: CanvasContent): Map<string, number> {
  const ids = new Set(candidates.map((node) => node.id));
  const inner = content.connections.filter((c) => ids.has(c.fromNodeId) && ids.has(c.toNodeId));
  const incoming = new Map(candidates.map((node) => [node.id, 0]));
  const outgoing = new Map<string, string[]>();
  for (const connection of inner) {
    incoming.set(connection.toNodeId, incoming.get(connection.toNodeId)! + 1);
    const list = outgoing.get(connection.fromNodeId);
    if (list) list.push(connection.toNodeId);
    else outgoing.set(connection.fromNodeId, [connection.toNodeId]);
  }
  const levels = new Map<string, number>();
  const queue: string[] = [];
  for (const node of candidates) {
    if (incoming.get(node.id) === 0) {
      levels.set(node.id, 0);
      queue.push(node.id);
    }
  }
  for (let head = 0; head < queue.length; head += 1) {
    const id = queue[head];
    const level = levels.get(id)!;
    for (const target of outgoing.get(id) ?? []) {
      levels.set(target, Math.max(levels.get(target) ?? 0, level + 1));
      const remaining = incoming.get(target)! - 1;
      incoming.set(target, remaining);
      if (remaining === 0) queue.push(target);
    }
  }
  // Only stored data can hold cycles; their nodes each get a column of their own.
  let deepest = Math.max(-1, ...levels.values());
  for (const node of candidates) {
    if (!levels.has(node.id)) levels.set(node.id, (deepest += 1));
  }
  return levels;
}

/**
 * Arranges the selection when more than one node is selected, else the whole
 * canvas; groups are refitted around their members afterwards.
 */
export function arrangeFlow(content: CanvasContent, selection: ReadonlySet<string>): Edit | undefined {
  const useSelection = selection.size > 1;
  const candidates = content.nodes.filter((node) => node.type !== 'group' && (!useSelection || selection.has(node.id)));
  if (candidates.length < 2) return undefined;
  const levels = levelsOf(candidates, content);
  const baseX = Math.min(...candidates.map((node) => node.position.x));
  const baseY = Math.min(...candidates.map((node) => node.position.y));
  const columnWidth = Math.max(...candidates.map((node) => node.width)) + COLUMN_GAP;
  const columns = new Map<number, NativeNode[]>();
  for (const node of candidates) {
    const level = levels.get(node.id)!;
    const column = columns.get(level);
    if (column) column.push(node);
    else columns.set(level, [node]);
  }
  const positions = new Map<string, Point>();
  for (const level of [...columns.keys()].sort((a, b) => a - b)) {
    const column = columns.get(level)!.sort((a, b) => a.position.y - b.position.y || a.position.x - b.position.x);
    let y = baseY;
    for (const node of column) {
      positions.set(node.id, { x: baseX + level * columnWidth, y });
      y += node.height + ROW_GAP;
    }
  }
  const moved = moveNodes(content, positions);
  return { content: { ...moved, nodes: fitAllGroups(moved.nodes) }, selection: candidates.map((node) => node.id) };
}
