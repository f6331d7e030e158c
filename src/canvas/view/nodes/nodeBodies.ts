// Node kinds may bring their own body (the director desk's scene summary, the
// panorama viewer); kinds without one use the built-in bodies.
import type { ComponentType } from 'react';
import type { NativeNodeKind } from '../../core/types';
import type { NodeView } from './nodeView';

export interface NodeBodyProps {
  view: NodeView & { node: NonNullable<NodeView['node']> };
}

const customBodies = new Map<NativeNodeKind, ComponentType<NodeBodyProps>>();

/** Replaces the body drawn for a kind. Register before the canvas renders. */
export function registerNodeBody(kind: NativeNodeKind, body: ComponentType<NodeBodyProps>): void {
  customBodies.set(kind, body);
}

export function customBodyFor(kind: NativeNodeKind): ComponentType<NodeBodyProps> | undefined {
  return customBodies.get(kind);
}
