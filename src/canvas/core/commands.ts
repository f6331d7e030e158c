// Editing commands: pure functions from content to content. Each returns
// undefined when it finds nothing to work on, so the caller records no
// history entry for it.
import { canConnect, dragEnds, wouldCreateCycle } from './connections';
import { groupFrame, membersByGroup, membersOf } from './groups';
import { newId } from './ids';
import { mapNodes, movedBy, movedTo, releaseMembersOf, withMetadata, type MetadataPatch } from './nodes';
import type { CanvasContent, HandleSide, NativeConnection, NativeNode, Point } from './types';

export interface Edit {
  content: CanvasContent;
  /** The node selection after the command, when it sets one. */
  selection?: readonly string[];
}

export interface Clipboard {
  nodes: readonly NativeNode[];
  connections: readonly NativeConnection[];
}

export const emptyClipboard: Clipboard = { nodes: [], connections: [] };

const COPY_SUFFIX = ' · 副本';

/** Inserts a new node: groups at the front of the list, everything else at the end. */
export function insertNode(content: CanvasContent, node: NativeNode): CanvasContent {
  const nodes = node.type === 'group' ? [node, ...content.nodes] : [...content.nodes, node];
  return { ...content, nodes };
}

/**
 * Adds a node made from the catalog; with an origin (a create menu opened from
 * a connection drag) it is connected to it when the rule allows the pair.
 */
export function addNode(content: CanvasContent, node: NativeNode, origin?: { nodeId: string; side: HandleSide }): Edit {
  let next = insertNode(content, node);
  const originNode = origin && content.nodes.find((candidate) => candidate.id === origin.nodeId);
  if (originNode && origin) {
    const [source, target] = dragEnds(originNode, node, origin.side);
    if (canConnect(source, target, next.connections)) {
      next = { ...next, connections: [...next.connections, { id: newId(), fromNodeId: source.id, toNodeId: target.id }] };
    }
  }
  return { content: next, selection: [node.id] };
}

function copyOf(node: NativeNode, offset: number, groupId: string | undefined, id = newId()): NativeNode {
  return withMetadata(
    { ...node, id, title: node.title + COPY_SUFFIX, position: { x: node.position.x + offset, y: node.position.y + offset } },
    { groupId },
  );
}

/** Copies of the connections that join two copied nodes, with the new ends. */
function copyConnections(connections: readonly NativeConnection[], idMap: ReadonlyMap<string, string>): NativeConnection[] {
  const copies: NativeConnection[] = [];
  for (const connection of connections) {
    const from = idMap.get(connection.fromNodeId);
    const to = idMap.get(connection.toNodeId);
    if (from !== undefined && to !== undefined) copies.push({ id: newId(), fromNodeId: from, toNodeId: to });
  }
  return copies;
}

/** A copy of one node beside it; a group is copied with its members and the connections among them. */
export function duplicateNode(content: CanvasContent, id: string): Edit | undefined {
  const node = content.nodes.find((candidate) => candidate.id === id);
  if (!node) return undefined;
  if (node.type !== 'group') {
    const copy = copyOf(node, 36, node.metadata.groupId);
    return { content: { ...content, nodes: [...content.nodes, copy] }, selection: [copy.id] };
  }
  const groupCopy = copyOf(node, 44, undefined);
  const idMap = new Map([[node.id, groupCopy.id]]);
  const memberCopies = membersOf(content.nodes, node.id).map((member) => {
    const copy = copyOf(member, 44, groupCopy.id);
    idMap.set(member.id, copy.id);
    return copy;
  });
  const copies = [groupCopy, ...memberCopies];
  return {
    content: {
      ...content,
      nodes: [...content.nodes, ...copies],
      connections: [...content.connections, ...copyConnections(content.connections, idMap)],
    },
    selection: copies.map((copy) => copy.id),
  };
}

/** The selected nodes in list order and the connections among them. */
export function copySelection(content: CanvasContent, selection: ReadonlySet<string>): Clipboard | undefined {
  const nodes = content.nodes.filter((node) => selection.has(node.id));
  if (nodes.length === 0) return undefined;
  const connections = content.connections.filter((c) => selection.has(c.fromNodeId) && selection.has(c.toNodeId));
  return { nodes, connections };
}

export interface Pasted extends Edit {
  /** What the clipboard holds after the paste, so that the next one lands further on. */
  clipboard: Clipboard;
}

export function paste(content: CanvasContent, clipboard: Clipboard): Pasted | undefined {
  if (clipboard.nodes.length === 0) return undefined;
  const idMap = new Map(clipboard.nodes.map((node) => [node.id, newId()]));
  const nodes = clipboard.nodes.map((node) => {
    const groupId = node.metadata.groupId;
    return copyOf(node, 44, groupId === undefined ? undefined : idMap.get(groupId), idMap.get(node.id));
  });
  const connections = copyConnections(clipboard.connections, idMap);
  return {
    content: { ...content, nodes: [...content.nodes, ...nodes], connections: [...content.connections, ...connections] },
    selection: nodes.map((node) => node.id),
    clipboard: { nodes, connections },
  };
}

/** Copy and paste of the selection in one step, leaving the clipboard alone. */
export function duplicateSelection(content: CanvasContent, selection: ReadonlySet<string>): Edit | undefined {
  const copied = copySelection(content, selection);
  const pasted = copied && paste(content, copied);
  return pasted && { content: pasted.content, selection: pasted.selection };
}

/** Removes nodes (releasing the members of removed groups) and every connection touching them. */
function removeNodes(content: CanvasContent, removed: ReadonlySet<string>, alsoConnection?: string): CanvasContent {
  const nodes = releaseMembersOf(
    content.nodes.filter((node) => !removed.has(node.id)),
    removed,
  );
  const connections = content.connections.filter(
    (c) => c.id !== alsoConnection && !removed.has(c.fromNodeId) && !removed.has(c.toNodeId),
  );
  return { ...content, nodes, connections };
}

export function deleteSelection(
  content: CanvasContent,
  selection: ReadonlySet<string>,
  selectedConnection: string | undefined,
): Edit | undefined {
  if (selection.size === 0 && !selectedConnection) return undefined;
  return { content: removeNodes(content, selection, selectedConnection), selection: [] };
}

export function deleteNode(content: CanvasContent, id: string): Edit | undefined {
  if (!content.nodes.some((node) => node.id === id)) return undefined;
  return { content: removeNodes(content, new Set([id])), selection: [] };
}

export function deleteConnection(content: CanvasContent, id: string): Edit | undefined {
  if (!content.connections.some((c) => c.id === id)) return undefined;
  return { content: { ...content, connections: content.connections.filter((c) => c.id !== id) } };
}

export function clearCanvas(content: CanvasContent): Edit | undefined {
  if (content.nodes.length === 0 && content.connections.length === 0) return undefined;
  return { content: { ...content, nodes: [], connections: [] }, selection: [] };
}

/**
 * Frames the selected non-group nodes in a new group at the front of the list.
 * Undefined when there is nothing to frame (the caller then adds an empty group).
 */
export function createGroup(content: CanvasContent, selection: ReadonlySet<string>): Edit | undefined {
  const members = content.nodes.filter((node) => selection.has(node.id) && node.type !== 'group');
  if (members.length === 0) return undefined;
  const frame = groupFrame(members);
  const group: NativeNode = {
    id: newId(),
    type: 'group',
    title: '镜头分组',
    position: { x: frame.x, y: frame.y },
    width: frame.width,
    height: frame.height,
    metadata: { content: '' },
  };
  const memberIds = new Set(members.map((node) => node.id));
  const nodes = mapNodes(content.nodes, (node) => (memberIds.has(node.id) ? withMetadata(node, { groupId: group.id }) : node));
  return { content: { ...content, nodes: [group, ...nodes] }, selection: [group.id] };
}

function fitted(group: NativeNode, members: readonly NativeNode[]): NativeNode {
  const frame = groupFrame(members);
  const unchanged =
    frame.x === group.position.x && frame.y === group.position.y && frame.width === group.width && frame.height === group.height;
  return unchanged ? group : { ...group, position: { x: frame.x, y: frame.y }, width: frame.width, height: frame.height };
}

export function fitGroupToChildren(content: CanvasContent, groupId: string): Edit | undefined {
  const members = membersOf(content.nodes, groupId);
  if (members.length === 0) return undefined;
  const nodes = mapNodes(content.nodes, (node) => (node.id === groupId ? fitted(node, members) : node));
  return { content: { ...content, nodes } };
}

/** Refits every group that has members (after nodes moved by a layout). */
export function fitAllGroups(nodes: readonly NativeNode[]): readonly NativeNode[] {
  const members = membersByGroup(nodes);
  return mapNodes(nodes, (node) => {
    const list = node.type === 'group' ? members.get(node.id) : undefined;
    return list ? fitted(node, list) : node;
  });
}

/** The selection plus the members of every selected group. */
export function withGroupMembers(nodes: readonly NativeNode[], selection: ReadonlySet<string>): Set<string> {
  const ids = new Set(selection);
  for (const node of nodes) {
    if (node.metadata.groupId !== undefined && node.type !== 'group' && selection.has(node.metadata.groupId)) ids.add(node.id);
  }
  return ids;
}

/** Moves the selection (and the members of selected groups) by a step; membership stays. */
export function nudge(content: CanvasContent, selection: ReadonlySet<string>, dx: number, dy: number): Edit | undefined {
  if (selection.size === 0) return undefined;
  const moving = withGroupMembers(content.nodes, selection);
  return { content: { ...content, nodes: mapNodes(content.nodes, (node) => (moving.has(node.id) ? movedBy(node, dx, dy) : node)) } };
}

/** Sets new positions for some nodes. */
export function moveNodes(content: CanvasContent, positions: ReadonlyMap<string, Point>): CanvasContent {
  const nodes = mapNodes(content.nodes, (node) => {
    const position = positions.get(node.id);
    return position ? movedTo(node, position) : node;
  });
  return nodes === content.nodes ? content : { ...content, nodes };
}

export interface NodeFields {
  title?: string;
  width?: number;
  height?: number;
  position?: Point;
}

/** Changes fields of one node; a vanished node changes nothing. */
export function patchNode(content: CanvasContent, id: string, fields: NodeFields, metadata: MetadataPatch = {}): CanvasContent {
  const nodes = mapNodes(content.nodes, (node) => (node.id === id ? withMetadata({ ...node, ...fields }, metadata) : node));
  return nodes === content.nodes ? content : { ...content, nodes };
}

/** The title a rename leaves: the typed text without surrounding blanks, or the old title when that is empty. */
export function renamedTitle(oldTitle: string, typed: string): string {
  return typed.trim() || oldTitle;
}

/** A connection drawn by the user (the rule was checked while dragging). */
export function connect(content: CanvasContent, fromNodeId: string, toNodeId: string): CanvasContent {
  return { ...content, connections: [...content.connections, { id: newId(), fromNodeId, toNodeId }] };
}

/** Swaps a connection's ends unless that would close a cycle. */
export function reverseConnection(content: CanvasContent, id: string): Edit | undefined {
  const connection = content.connections.find((c) => c.id === id);
  if (!connection) return undefined;
  const others = content.connections.filter((c) => c.id !== id);
  if (wouldCreateCycle(connection.toNodeId, connection.fromNodeId, others)) return undefined;
  const reversed = { id, fromNodeId: connection.toNodeId, toNodeId: connection.fromNodeId };
  return { content: { ...content, connections: content.connections.map((c) => (c.id === id ? reversed : c)) } };
}
