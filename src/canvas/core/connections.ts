// What may be connected, how connections are drawn and what a connection drag lands on.
import { isMediaKind } from './catalog';
import { growRect, nodeRect, rectContains } from './geometry';
import type { HandleSide, NativeConnection, NativeNode, NativeNodeKind, Point } from './types';

/** True when adding from → to would close a cycle; a self-connection counts as one. */
export function wouldCreateCycle(fromId: string, toId: string, connections: readonly NativeConnection[]): boolean {
  const outgoing = new Map<string, string[]>();
  for (const connection of connections) {
    const list = outgoing.get(connection.fromNodeId);
    if (list) list.push(connection.toNodeId);
    else outgoing.set(connection.fromNodeId, [connection.toNodeId]);
  }
  const visited = new Set<string>();
  const queue = [toId];
  for (let head = 0; head < queue.length; head += 1) {
    const id = queue[head];
    if (id === fromId) return true;
    if (visited.has(id)) continue;
    visited.add(id);
    for (const next of outgoing.get(id) ?? []) queue.push(next);
  }
  return false;
}

export const REFUSALS = {
  self: '节点不能连接到自身',
  group: '分组节点不参与连线',
  configs: '两个配置节点之间不能连线',
  duplicate: '这两个节点之间已有相同方向的连线',
  cycle: '这条连线会形成循环',
} as const;

/** Why a new connection from source to target is refused, or undefined when it is allowed. */
export function connectionRefusal(source: NativeNode, target: NativeNode, connections: readonly NativeConnection[]): string | undefined {
  if (source.id === target.id) return REFUSALS.self;
  if (source.type === 'group' || target.type === 'group') return REFUSALS.group;
  if (source.type === 'config' && target.type === 'config') return REFUSALS.configs;
  if (connections.some((c) => c.fromNodeId === source.id && c.toNodeId === target.id)) return REFUSALS.duplicate;
  return wouldCreateCycle(source.id, target.id, connections) ? REFUSALS.cycle : undefined;
}

export function canConnect(source: NativeNode, target: NativeNode, connections: readonly NativeConnection[]): boolean {
  return connectionRefusal(source, target, connections) === undefined;
}

const OUTPUT_KINDS = new Set<NativeNodeKind>(['image', 'video', 'panorama']);

export function connectionLabel(source: NativeNodeKind, target: NativeNodeKind): string {
  if (source === 'config' && OUTPUT_KINDS.has(target)) return '生成配置 → 素材输出';
  if (isMediaKind(source) && target === 'director') return '素材 → 导演台参考';
  if (source === 'director' && (target === 'image' || target === 'video')) return '导演台 → 镜头输出';
  if (source === 'text' && target === 'config') return '文本提示 → 生成配置';
  if (isMediaKind(source) && target === 'text') return '素材 → 文本参考';
  return '工作流引用';
}

/** Middle of the right edge: where connections leave a node. */
export function outputAnchor(node: NativeNode): Point {
  return { x: node.position.x + node.width, y: node.position.y + node.height / 2 };
}

/** Middle of the left edge: where connections enter a node. */
export function inputAnchor(node: NativeNode): Point {
  return { x: node.position.x, y: node.position.y + node.height / 2 };
}

export interface Curve {
  start: Point;
  control1: Point;
  control2: Point;
  end: Point;
}

export function curvePath({ start, control1, control2, end }: Curve): string {
  return `M ${start.x} ${start.y} C ${control1.x} ${control1.y} ${control2.x} ${control2.y} ${end.x} ${end.y}`;
}

export function connectionPath(source: NativeNode, target: NativeNode): Curve {
  const start = outputAnchor(source);
  const end = inputAnchor(target);
  const bend = Math.max(70, Math.abs(end.x - start.x) * 0.42);
  return { start, control1: { x: start.x + bend, y: start.y }, control2: { x: end.x - bend, y: end.y }, end };
}

export function previewPath(start: Point, end: Point, side: HandleSide): Curve {
  const k = side === 'source' ? 1 : -1;
  const bend = Math.max(60, Math.abs(end.x - start.x) * 0.4);
  return { start, control1: { x: start.x + k * bend, y: start.y }, control2: { x: end.x - k * bend, y: end.y }, end };
}

/**
 * The arrowhead at a curve's end: the triangle (0,0) (10,5) (0,10) scaled to
 * `size`, turned along the curve's last tangent, with its point (8,5) on the end.
 */
export function arrowPoints(curve: Curve, size: number): [Point, Point, Point] {
  let dx = curve.end.x - curve.control2.x;
  let dy = curve.end.y - curve.control2.y;
  if (dx === 0 && dy === 0) {
    dx = curve.end.x - curve.start.x;
    dy = curve.end.y - curve.start.y;
  }
  const length = Math.hypot(dx, dy) || 1;
  const ux = dx / length;
  const uy = dy / length;
  const scale = size / 10;
  const at = (bx: number, by: number): Point => {
    // Box coordinates relative to the point (8,5), x along the tangent.
    const along = (bx - 8) * scale;
    const across = (by - 5) * scale;
    return { x: curve.end.x + along * ux - across * uy, y: curve.end.y + along * uy + across * ux };
  };
  return [at(0, 0), at(10, 5), at(0, 10)];
}

export function arrowHead(curve: Curve, size: number): string {
  return arrowPath(arrowPoints(curve, size));
}

/** The SVG path of an arrowhead's three points. */
export function arrowPath([a, b, c]: readonly Point[]): string {
  return `M ${a.x} ${a.y} L ${b.x} ${b.y} L ${c.x} ${c.y} Z`;
}

/** The topmost node of any kind whose rectangle holds the point (edges inclusive). */
export function nodeAt(nodes: readonly NativeNode[], point: Point): NativeNode | undefined {
  for (let index = nodes.length - 1; index >= 0; index -= 1) {
    if (rectContains(nodeRect(nodes[index]), point)) return nodes[index];
  }
  return undefined;
}

export interface ConnectionDrag {
  originId: string;
  side: HandleSide;
  point: Point;
  targetId?: string;
}

/** The ends a drag would connect, origin first for a drag from the output. */
export function dragEnds(origin: NativeNode, other: NativeNode, side: HandleSide): [NativeNode, NativeNode] {
  return side === 'source' ? [origin, other] : [other, origin];
}

export interface DropTarget {
  /** The topmost allowed node near the point. */
  target?: NativeNode;
  /** Why the topmost node near the point was refused, when none was allowed. */
  refusal?: string;
}

/**
 * What a connection drag lands on at a world point: the topmost allowed node
 * near its matching handle or within a padding of its rectangle. Disallowed
 * nodes are passed over, so one lower down may be chosen; the first refusal
 * met is kept to tell the user when nothing is allowed.
 */
export function connectionDropAt(
  nodes: readonly NativeNode[],
  connections: readonly NativeConnection[],
  drag: Pick<ConnectionDrag, 'originId' | 'side'>,
  point: Point,
  zoom: number,
): DropTarget {
  const origin = nodes.find((node) => node.id === drag.originId);
  if (!origin) return {};
  const scale = Math.max(zoom, 0.05);
  const radius = 24 / scale;
  const padding = 22 / scale;
  let refusal: string | undefined;
  for (let index = nodes.length - 1; index >= 0; index -= 1) {
    const candidate = nodes[index];
    if (candidate.id === origin.id || candidate.type === 'group') continue;
    const anchor = drag.side === 'source' ? inputAnchor(candidate) : outputAnchor(candidate);
    const hit =
      Math.hypot(point.x - anchor.x, point.y - anchor.y) <= radius || rectContains(growRect(nodeRect(candidate), padding), point);
    if (!hit) continue;
    const [source, target] = dragEnds(origin, candidate, drag.side);
    const refused = connectionRefusal(source, target, connections);
    if (!refused) return { target: candidate };
    refusal ??= refused;
  }
  return { refusal };
}

export function connectionTargetAt(...args: Parameters<typeof connectionDropAt>): NativeNode | undefined {
  return connectionDropAt(...args).target;
}
