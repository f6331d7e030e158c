// What one node card shows, read from the editor state in one place so that
// each card re-renders only when something it shows has changed.
import { groupMembers, incomingCounts, nodeIndex, outgoingCounts, related } from '../../state/derived';
import type { EditorState } from '../../state/state';
import type { NativeNode } from '../../core/types';

/** Below this zoom, card texts are too small to read and cards are drawn plainly. */
export const FAR_ZOOM = 0.3;

export interface NodeView {
  node: NativeNode | undefined;
  /** Zoomed out so far that only the card's frame and title are drawn. */
  far: boolean;
  selected: boolean;
  related: boolean;
  /** The current target of a connection drag. */
  target: boolean;
  /** The group a drag would drop into. */
  dropTarget: boolean;
  /** Selected while a drag or resize is under way. */
  moving: boolean;
  /** The single selected node while nothing is being moved: shows its tools. */
  tools: boolean;
  renaming: boolean;
  busy: boolean;
  /** Incoming connections. */
  inputs: number;
  outputs: number;
  /** Members of a group node. */
  members: number;
}

export function nodeView(state: EditorState, id: string): NodeView {
  const node = nodeIndex(state.content.nodes).get(id);
  const selected = state.selection.has(id);
  const isGroup = node?.type === 'group';
  const counted = isGroup || node?.type === 'config';
  return {
    node,
    far: state.viewport.zoom < FAR_ZOOM,
    selected,
    related: related(state).nodes.has(id),
    target: state.connectionDrag?.targetId === id,
    dropTarget: state.dropGroupId === id,
    moving: selected && state.transforming === 'nodes',
    tools: selected && state.selection.size === 1 && !state.transforming,
    renaming: state.renamingNodeId === id,
    busy: state.busyNodeId === id,
    inputs: counted ? (incomingCounts(state.content.connections).get(id) ?? 0) : 0,
    outputs: isGroup ? (outgoingCounts(state.content.connections).get(id) ?? 0) : 0,
    members: isGroup ? (groupMembers(state.content.nodes).get(id)?.length ?? 0) : 0,
  };
}

/** Whether `next` is `last` moved and nothing else: what a card shows apart from its place is the same. */
export function onlyMoved(last: NativeNode, next: NativeNode): boolean {
  for (const key in next) {
    if (key !== 'position' && last[key as keyof NativeNode] !== next[key as keyof NativeNode]) return false;
  }
  return true;
}

/**
 * The view with the node the card already renders when the node only moved:
 * the card's place is written straight to its element, so a drag of a
 * hundred cards renders none of them.
 */
export function steadyView(view: NodeView, rendered: NativeNode | undefined): NodeView {
  return view.node && rendered && view.node !== rendered && onlyMoved(rendered, view.node) ? { ...view, node: rendered } : view;
}
