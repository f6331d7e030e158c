// Small immutable updates of node records and lists.
import type { NativeNode, NodeMetadata, Point } from './types';

/** Metadata changes; a key set to undefined is removed. */
export type MetadataPatch = { [K in keyof NodeMetadata]?: NodeMetadata[K] | undefined };

export function withMetadata(node: NativeNode, patch: MetadataPatch): NativeNode {
  const metadata: Record<string, unknown> = { ...node.metadata };
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete metadata[key];
    else metadata[key] = value;
  }
  return { ...node, metadata };
}

export function movedTo(node: NativeNode, position: Point): NativeNode {
  return node.position.x === position.x && node.position.y === position.y ? node : { ...node, position };
}

export function movedBy(node: NativeNode, dx: number, dy: number): NativeNode {
  return movedTo(node, { x: node.position.x + dx, y: node.position.y + dy });
}

/** The list with some nodes replaced; the same list when nothing changed. */
export function mapNodes(nodes: readonly NativeNode[], change: (node: NativeNode) => NativeNode): readonly NativeNode[] {
  let changed = false;
  const next = nodes.map((node) => {
    const updated = change(node);
    if (updated !== node) changed = true;
    return updated;
  });
  return changed ? next : nodes;
}

export function nodeIndex(nodes: readonly NativeNode[]): Map<string, NativeNode> {
  return new Map(nodes.map((node) => [node.id, node]));
}

/** Removes the groupId of nodes whose group is among the removed ids. */
export function releaseMembersOf(nodes: readonly NativeNode[], removed: ReadonlySet<string>): readonly NativeNode[] {
  return mapNodes(nodes, (node) =>
    node.metadata.groupId !== undefined && removed.has(node.metadata.groupId) ? withMetadata(node, { groupId: undefined }) : node,
  );
}
