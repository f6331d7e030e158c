// Values derived from the editor state, cached on the records they come from
// so that the many components reading them do not each recompute them.
import { membersByGroup } from '../core/groups';
import { relatedTo, type Related } from '../core/summaries';
import type { NativeConnection, NativeNode, Rect } from '../core/types';
import { connectionPath } from '../core/connections';
import { rectsOverlap } from '../core/geometry';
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

/** Finds nodes by id. */
export interface NodeLookup {
  get(id: string): NativeNode | undefined;
}

const sameOrder = (a: readonly NativeNode[], b: readonly NativeNode[]) =>
  a.length === b.length && a.every((node, index) => node.id === b[index].id);

/**
 * Where each id sits in the node list, kept while the ids keep their order: a
 * drag hands out a new list on every frame with only the moved nodes replaced,
 * and building a map of thousands of ids for each one cost more script, and
 * garbage, than the rest of the frame.
 */
let positions: { nodes: readonly NativeNode[]; at: Map<string, number> } | undefined;

function positionsOf(nodes: readonly NativeNode[]): Map<string, number> {
  if (!positions || !sameOrder(positions.nodes, nodes)) positions = { nodes, at: new Map(nodes.map((node, index) => [node.id, index])) };
  else positions.nodes = nodes;
  return positions.at;
}

export const nodeIndex = perRecord((nodes: readonly NativeNode[]): NodeLookup => {
  const at = positionsOf(nodes);
  return {
    get(id) {
      const index = at.get(id);
      return index === undefined ? undefined : nodes[index];
    },
  };
});

export const groupMembers = perRecord((nodes: readonly NativeNode[]) => membersByGroup(nodes));

function countBy(connections: readonly NativeConnection[], end: 'fromNodeId' | 'toNodeId'): Map<string, number> {
  const counts = new Map<string, number>();
  for (const connection of connections) counts.set(connection[end], (counts.get(connection[end]) ?? 0) + 1);
  return counts;
}

/** The ids of each node's connections, either way. */
export const connectionIdsByNode = perRecord((connections: readonly NativeConnection[]) => {
  const byNode = new Map<string, string[]>();
  const add = (nodeId: string, id: string) => {
    const list = byNode.get(nodeId);
    if (list) list.push(id);
    else byNode.set(nodeId, [id]);
  };
  for (const connection of connections) {
    add(connection.fromNodeId, connection.id);
    add(connection.toNodeId, connection.id);
  }
  return byNode;
});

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

/** Ids of the nodes in the area for which `keep` holds, in drawing order: groups first, then the list order. */
function nodesIn(nodes: readonly NativeNode[], area: Rect, keep: (node: NativeNode) => boolean): string[] {
  const groups: string[] = [];
  const others: string[] = [];
  const right = area.x + area.width;
  const bottom = area.y + area.height;
  for (const node of nodes) {
    // Written out rather than through a rectangle per node: this runs over every node whenever the area moves.
    const { x, y } = node.position;
    if (x >= right || x + node.width <= area.x || y >= bottom || y + node.height <= area.y || !keep(node)) continue;
    (node.type === 'group' ? groups : others).push(node.id);
  }
  return groups.length ? [...groups, ...others] : others;
}

/** Ids of every node in a rectangle, in drawing order, for a caller with a rectangle of its own (uncached). */
export const nodeIdsIn = (nodes: readonly NativeNode[], rect: Rect): string[] => nodesIn(nodes, rect, () => true);

/** Ids of the nodes to mount as cards. */
const shownNodes = { list: [] as string[] };
export const visibleNodeIds = lastResult((nodes: readonly NativeNode[], area: Rect): string[] =>
  stableList(() => nodesIn(nodes, area, () => true), shownNodes),
);

/**
 * Zoomed far out only the nodes someone is working with keep their cards:
 * the selected ones (their corners and the drag start on them), the one being
 * renamed and the ends of a connection drag or a drop.
 */
const keptNodes = { list: [] as string[] };
export const keptNodeIds = lastResult(
  (nodes: readonly NativeNode[], area: Rect, selection: ReadonlySet<string>, ...others: (string | undefined)[]): string[] =>
    stableList(() => nodesIn(nodes, area, (node) => selection.has(node.id) || others.includes(node.id)), keptNodes),
);

/** Ids of the connections to mount: both ends exist and the curve's hull meets the area. */
const shownConnections = { list: [] as string[] };
export const visibleConnectionIds = lastResult(
  (nodes: readonly NativeNode[], connections: readonly NativeConnection[], area: Rect): string[] =>
    stableList(() => visibleConnections(nodeIndex(nodes), connections, area), shownConnections),
);

/** Ids of the connections whose curve meets a rectangle, for a caller with a rectangle of its own (uncached). */
export const connectionIdsIn = (nodes: readonly NativeNode[], connections: readonly NativeConnection[], rect: Rect): string[] =>
  visibleConnections(nodeIndex(nodes), connections, rect);

interface Hull {
  source: NativeNode;
  target: NativeNode;
  rect: Rect;
}

/**
 * The rectangle around a connection's curve, kept until one of its ends moves:
 * a drag or a pan over thousands of lines then recomputes only the lines that changed.
 */
const hulls = new WeakMap<NativeConnection, Hull>();

function hullOf(connection: NativeConnection, source: NativeNode, target: NativeNode): Rect {
  const known = hulls.get(connection);
  if (known && known.source === source && known.target === target) return known.rect;
  // The curve's control points share the end points' heights, so its hull is exact in y.
  const { start, control1, control2, end } = connectionPath(source, target);
  const left = Math.min(start.x, control1.x, control2.x, end.x);
  const top = Math.min(start.y, end.y) - 20;
  const right = Math.max(start.x, control1.x, control2.x, end.x);
  const bottom = Math.max(start.y, end.y) + 20;
  const rect = { x: left, y: top, width: right - left, height: bottom - top };
  hulls.set(connection, { source, target, rect });
  return rect;
}

function visibleConnections(index: NodeLookup, connections: readonly NativeConnection[], area: Rect): string[] {
  const ids: string[] = [];
  for (const connection of connections) {
    const source = index.get(connection.fromNodeId);
    const target = index.get(connection.toNodeId);
    if (source && target && rectsOverlap(hullOf(connection, source, target), area)) ids.push(connection.id);
  }
  return ids;
}

export const connectionIndex = perRecord(
  (connections: readonly NativeConnection[]) => new Map(connections.map((connection) => [connection.id, connection])),
);
