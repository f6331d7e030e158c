// Values derived from the editor state, cached on the records they come from
// so that the many components reading them do not each recompute them.
import { membersByGroup } from '../core/groups';
import { relatedTo, type Related } from '../core/summaries';
import type { NativeConnection, NativeNode, Rect, Viewport } from '../core/types';
import { visibleWorld, type StageSize } from '../core/viewport';
import { connectionPath } from '../core/connections';
import { nodeRect, rectsOverlap } from '../core/geometry';
import type { EditorState } from './state';

/** Caches a function of one record by that record's identity. */
function perRecord<K extends object, V>(compute: (key: K) => V): (key: K) => V {
  const cache = new WeakMap<K, V>();
  return (key) => {
    let value = cache.get(key);
    if (value === undefined) {
      value = compute(key);
      cache.set(key, value);
    }
    return value;
  };
}

/** Remembers the last result for the same arguments (compared by identity). */
function lastResult<A extends unknown[], V>(compute: (...args: A) => V): (...args: A) => V {
  let lastArgs: A | undefined;
  let last: V;
  return (...args) => {
    if (!lastArgs || args.length !== lastArgs.length || args.some((arg, i) => arg !== lastArgs![i])) {
      last = compute(...args);
      lastArgs = args;
    }
    return last;
  };
}

export const nodeIndex = perRecord((nodes: readonly NativeNode[]) => new Map(nodes.map((node) => [node.id, node])));

export const groupMembers = perRecord((nodes: readonly NativeNode[]) => membersByGroup(nodes));

function countBy(connections: readonly NativeConnection[], end: 'fromNodeId' | 'toNodeId'): Map<string, number> {
  const counts = new Map<string, number>();
  for (const connection of connections) counts.set(connection[end], (counts.get(connection[end]) ?? 0) + 1);
  return counts;
}

export const incomingCounts = perRecord((connections: readonly NativeConnection[]) => countBy(connections, 'toNodeId'));
export const outgoingCounts = perRecord((connections: readonly NativeConnection[]) => countBy(connections, 'fromNodeId'));

/** The single selected node; with nothing selected, the hovered one; with several, none. */
export function activeNodeId(state: EditorState): string | undefined {
  if (state.selection.size === 1) return state.selection.values().next().value;
  return state.selection.size === 0 ? state.hovered : undefined;
}

const relatedFor = lastResult((activeId: string | undefined, connections: readonly NativeConnection[]) => relatedTo(activeId, connections));

export function related(state: EditorState): Related {
  return relatedFor(activeNodeId(state), state.content.connections);
}

/** Keeps handing out the previous array while the computed one has the same items. */
function stableList(compute: () => string[], previous: { list: string[] }): string[] {
  const next = compute();
  const same = next.length === previous.list.length && next.every((id, index) => id === previous.list[index]);
  if (!same) previous.list = next;
  return previous.list;
}

/** Screen pixels beyond the stage's edges in which nodes stay mounted. */
const CULL_MARGIN = 120;

/**
 * The world area whose nodes are mounted: the visible area plus a margin,
 * widened to a coarse grid so that it changes only every so often while
 * panning or zooming, not on every frame.
 */
export function cullArea(viewport: Viewport, stage: StageSize): Rect {
  const area = visibleWorld(viewport, stage, CULL_MARGIN);
  const cell = 2 ** Math.ceil(Math.log2(Math.max(area.width, area.height) / 16));
  const left = Math.floor(area.x / cell) * cell;
  const top = Math.floor(area.y / cell) * cell;
  return {
    x: left,
    y: top,
    width: Math.ceil((area.x + area.width) / cell) * cell - left,
    height: Math.ceil((area.y + area.height) / cell) * cell - top,
  };
}

const sameArea = (a: Rect, b: Rect) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

let lastArea: Rect = { x: 0, y: 0, width: 0, height: 0 };
/** The cull area as one stable object while it does not change. */
export function stableCullArea(state: EditorState): Rect {
  const area = cullArea(state.viewport, state.stage);
  if (!sameArea(area, lastArea)) lastArea = area;
  return lastArea;
}

/** Ids of the nodes to mount, in drawing order: groups first, then the list order. */
const shownNodes = { list: [] as string[] };
export const visibleNodeIds = lastResult((nodes: readonly NativeNode[], area: Rect): string[] =>
  stableList(() => {
    const groups: string[] = [];
    const others: string[] = [];
    for (const node of nodes) {
      if (!rectsOverlap(nodeRect(node), area)) continue;
      (node.type === 'group' ? groups : others).push(node.id);
    }
    return groups.length ? [...groups, ...others] : others;
  }, shownNodes),
);

/** Ids of the connections to mount: both ends exist and the curve's hull meets the area. */
const shownConnections = { list: [] as string[] };
export const visibleConnectionIds = lastResult(
  (nodes: readonly NativeNode[], connections: readonly NativeConnection[], area: Rect): string[] =>
    stableList(() => visibleConnections(nodeIndex(nodes), connections, area), shownConnections),
);

function visibleConnections(index: Map<string, NativeNode>, connections: readonly NativeConnection[], area: Rect): string[] {
  const ids: string[] = [];
  for (const connection of connections) {
    const source = index.get(connection.fromNodeId);
    const target = index.get(connection.toNodeId);
    if (!source || !target) continue;
    // The curve's control points share the end points' heights, so its hull is exact in y.
    const { start, control1, control2, end } = connectionPath(source, target);
    const left = Math.min(start.x, control1.x, control2.x, end.x);
    const top = Math.min(start.y, end.y) - 20;
    const right = Math.max(start.x, control1.x, control2.x, end.x);
    const bottom = Math.max(start.y, end.y) + 20;
    if (rectsOverlap({ x: left, y: top, width: right - left, height: bottom - top }, area)) ids.push(connection.id);
  }
  return ids;
}

export const connectionIndex = perRecord(
  (connections: readonly NativeConnection[]) => new Map(connections.map((connection) => [connection.id, connection])),
);
