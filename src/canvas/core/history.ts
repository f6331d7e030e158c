// Undo history of whole-content snapshots. Content is immutable, so a snapshot
// is just the current lists: entries share every node that did not change.
import type { CanvasContent, NativeNode } from './types';

export type Snapshot = CanvasContent;

export const HISTORY_LIMIT = 60;

export interface PendingEdit {
  nodeId: string;
  snapshot: Snapshot;
}

export interface History {
  /** Oldest first. */
  readonly past: readonly Snapshot[];
  /** The entry to redo next is the last. */
  readonly future: readonly Snapshot[];
  readonly pending?: PendingEdit;
}

export const emptyHistory: History = { past: [], future: [] };

export function snapshotOf(content: CanvasContent): Snapshot {
  return { nodes: content.nodes, connections: content.connections, backgroundMode: content.backgroundMode };
}

/** Records an entry (the state before a change) and drops what could be redone. */
export function commit(history: History, snapshot: Snapshot): History {
  const kept = history.past.slice(Math.max(0, history.past.length - (HISTORY_LIMIT - 1)));
  return { past: [...kept, snapshot], future: [], pending: history.pending };
}

export interface Restored {
  history: History;
  content: Snapshot;
}

export function undo(history: History, current: CanvasContent): Restored | undefined {
  const entry = history.past.at(-1);
  if (!entry) return undefined;
  return {
    history: { past: history.past.slice(0, -1), future: [...history.future, snapshotOf(current)], pending: history.pending },
    content: entry,
  };
}

export function redo(history: History, current: CanvasContent): Restored | undefined {
  const entry = history.future.at(-1);
  if (!entry) return undefined;
  return {
    history: { past: [...history.past, snapshotOf(current)], future: history.future.slice(0, -1), pending: history.pending },
    content: entry,
  };
}

/** Opens a pending edit unless one is open already. */
export function beginEditing(history: History, nodeId: string, current: CanvasContent): History {
  if (history.pending) return history;
  return { ...history, pending: { nodeId, snapshot: snapshotOf(current) } };
}

function sameNodes(a: readonly NativeNode[], b: readonly NativeNode[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  // Unchanged nodes are the same objects, so only edited ones are serialised.
  return a.every((node, index) => node === b[index] || JSON.stringify(node) === JSON.stringify(b[index]));
}

/** Closes the node's pending edit; records its snapshot when the nodes changed meanwhile. */
export function endEditing(history: History, nodeId: string, current: CanvasContent): History {
  const pending = history.pending;
  if (!pending || pending.nodeId !== nodeId) return history;
  const closed: History = { past: history.past, future: history.future };
  return sameNodes(pending.snapshot.nodes, current.nodes) ? closed : commit(closed, pending.snapshot);
}

/** Drops the pending edit without recording it (a rename cancelled with Escape). */
export function cancelEditing(history: History): History {
  return history.pending ? { past: history.past, future: history.future } : history;
}

/**
 * Carries a change made outside the canvas's own editing (the director desk)
 * into every entry, so that undo and redo neither take it back nor bring back
 * what it removed.
 */
export function changeEveryEntry(history: History, change: (snapshot: Snapshot) => Snapshot): History {
  const mapped = (entries: readonly Snapshot[]) => entries.map(change);
  return {
    past: mapped(history.past),
    future: mapped(history.future),
    ...(history.pending ? { pending: { ...history.pending, snapshot: change(history.pending.snapshot) } } : {}),
  };
}
