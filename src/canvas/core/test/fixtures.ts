import type { CanvasContent, NativeConnection, NativeNode, NativeNodeKind, NodeMetadata } from '../types';

/** A node with just what a test cares about. */
export function node(
  id: string,
  x: number,
  y: number,
  options: { type?: NativeNodeKind; width?: number; height?: number; metadata?: NodeMetadata; title?: string } = {},
): NativeNode {
  return {
    id,
    type: options.type ?? 'text',
    title: options.title ?? id,
    position: { x, y },
    width: options.width ?? 340,
    height: options.height ?? 240,
    metadata: options.metadata ?? {},
  };
}

export function edge(fromNodeId: string, toNodeId: string, id = `${fromNodeId}-${toNodeId}`): NativeConnection {
  return { id, fromNodeId, toNodeId };
}

export function content(nodes: NativeNode[], connections: NativeConnection[] = []): CanvasContent {
  return { nodes, connections, backgroundMode: 'dots' };
}

export const byId = (c: CanvasContent, id: string) => c.nodes.find((n) => n.id === id)!;
