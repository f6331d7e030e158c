// What the desk's reports do to the canvas content, as pure functions of it.
import { connect, insertNode, patchNode, type Edit } from '../core/commands';
import { canConnect } from '../core/connections';
import { newId } from '../core/ids';
import type { CanvasContent, NativeNode, NodeMetadata } from '../core/types';
import type { PlacedNode } from './directorOutputs';

/** The desk's latest project replaces the one kept in the node. */
export function withDirectorProject(content: CanvasContent, directorId: string, project: Record<string, unknown>): CanvasContent {
  return patchNode(content, directorId, {}, { directorProject: project });
}

/** The desk dropped a panorama: its connection goes, the panorama node stays. */
export function withoutConnection(content: CanvasContent, connectionId: string): CanvasContent {
  const connections = content.connections.filter((connection) => connection.id !== connectionId);
  return connections.length === content.connections.length ? content : { ...content, connections };
}

/**
 * A screenshot or recording of the desk as a new node connected from the
 * director node and selected alone, placed by `place` from the director node
 * and the number of connections leaving it now; nothing when the node is gone.
 */
export function addDirectorOutput(
  content: CanvasContent,
  directorId: string,
  kind: 'image' | 'video',
  place: (director: NativeNode, outgoing: number) => PlacedNode,
  metadata: NodeMetadata,
): Edit | undefined {
  const director = content.nodes.find((node) => node.id === directorId);
  if (!director) return undefined;
  const outgoing = content.connections.filter((connection) => connection.fromNodeId === directorId).length;
  const output: NativeNode = { id: newId(), type: kind, ...place(director, outgoing), metadata };
  let next = insertNode(content, output);
  if (canConnect(director, output, next.connections)) next = connect(next, director.id, output.id);
  return { content: next, selection: [output.id] };
}
