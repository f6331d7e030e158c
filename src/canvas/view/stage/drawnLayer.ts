// One canvas under the world layer that draws, as plain shapes, every node in
// and around the view that has no DOM card: all of them when zoomed out too far
// to read (with their connections), and the cards still waiting to mount
// otherwise. A thousand rectangles on one canvas cost less per frame than one
// newly mounted card, and nothing on it can be read at those sizes anyway.
// The painting is only made again when something on it changed: cards and SVG
// lines moving over it (a drag) leave it alone, and so do, zoomed far out, the
// selection's lines, which it hands to a sheet of their own.
import { arrowPoints, connectionPath, type Curve } from '../../core/connections';
import { nodeColor } from '../../core/catalog';
import { nodeRect, rectContains } from '../../core/geometry';
import type { NativeNode, Point, Rect, Viewport } from '../../core/types';
import { stageToWorld, visibleWorld } from '../../core/viewport';
import { connectionIdsByNode, connectionIdsIn, connectionIndex, nodeIdsIn, nodeIndex, related } from '../../state/derived';
import type { EditorState, EditorStore } from '../../state/state';
import { arrowSize, STROKE, type Look } from '../connections/lineStyle';
import { FAR_ZOOM } from '../nodes/nodeView';
import { paintPlacement, paintServes, paintSize, PAINT_MARGIN, type Painted } from './drawnCache';
import { createLineSheet } from './liftedLines';
import { SETTLE_MS } from './useMounting';

/**
 * Resolution of the paintings made while the view moves: a quarter of the
 * pixels to paint and hand to the compositor, which is most of a painting's
 * cost, and the shapes' soft edges do not show in motion. The painting made
 * once the view rests is sharp again.
 */
const MOVING_RESOLUTION = 0.5;
const fullRatio = () => window.devicePixelRatio || 1;

/** Pick width of a connection in screen pixels, as on the SVG lines. */
const PICK_WIDTH = 18;
const COLOURS = {
  card: '#1c1c21',
  border: '#393940',
  relatedGrey: '#6b6b73',
  groupFill: 'rgba(133, 133, 143, 0.06)',
  groupBorder: '#5a5a63',
  line: { plain: '#60606a', related: '#9eb568', selected: '#d8ff63' },
} as const;

/** In drawing order: the selected line on top. */
const LOOKS: readonly Look[] = ['plain', 'related', 'selected'];

interface DrawnConnection {
  id: string;
  source: NativeNode;
  target: NativeNode;
  curve: Curve;
  arrow: readonly Point[];
  look: Look;
}

/** What lies under a point: a node, a line or nothing. */
export interface Picked {
  nodeId?: string;
  connectionId?: string;
}

export interface DrawnLayer {
  attach(canvas: HTMLCanvasElement | null): void;
  /** The nodes that have DOM cards. */
  setMounted(mounted: ReadonlySet<string>): void;
  /** The connections that are SVG lines on the page. */
  setMountedConnections(mounted: ReadonlySet<string>): void;
  /** Given the world layer's element for the selection's lines while it is on the page. */
  attachLines(svg: SVGSVGElement | null): void;
  /** What the drawing shows at a stage position. */
  pick(stagePoint: Point): Picked;
}

export const isFar = (state: EditorState) => state.viewport.zoom < FAR_ZOOM;

const sameIds = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a.size === b.size && [...a].every((id) => b.has(id));
const onlyJoined = (before: ReadonlySet<string>, after: ReadonlySet<string>) => [...before].every((id) => after.has(id));
const sameItems = <T>(a: readonly T[], b: readonly T[]) => a.length === b.length && a.every((item, at) => item === b[at]);

export function createDrawnLayer(store: EditorStore): DrawnLayer {
  let canvas: HTMLCanvasElement | null = null;
  let context: CanvasRenderingContext2D | null = null;
  let mounted: ReadonlySet<string> = new Set();
  let mountedConnections: ReadonlySet<string> = new Set();
  let scheduled = false;
  let painted: Painted | undefined;
  // Set when the drawing still shows stand-ins for cards or lines that have joined the page since.
  let outdated = false;
  // Set from a change of the view until it rests: paintings are made coarser meanwhile.
  let moving = false;
  // Device pixels per CSS pixel of the current painting.
  let paintedRatio = 0;
  let settleTimer: ReturnType<typeof setTimeout> | undefined;
  // What was drawn last, for picking.
  let shownNodes: NativeNode[] = [];
  let shownConnections: DrawnConnection[] = [];
  let shownRelated: ReadonlySet<string> | undefined;
  const paths = new Map<string, DrawnConnection>();
  // Zoomed far out, the selection's lines, kept off the painting.
  const sheet = createLineSheet();
  let lifted: DrawnConnection[] = [];
  let liftedIds: ReadonlySet<string> = new Set();
  const liftedPaths = new Map<string, DrawnConnection>();
  let bundles = bundle([]);
  let blank = true;

  // Several changes within one task draw once, still before the frame is painted.
  function schedule() {
    if (scheduled) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      draw();
    });
  }

  function place(viewport: Viewport) {
    if (!canvas || !painted) return;
    const { x, y, scale } = paintPlacement(painted.viewport, viewport);
    canvas.style.transform = `translate(${x}px, ${y}px) scale(${scale})`;
  }

  /** Once the view rests, the drawing is made again at its zoom and without stale stand-ins. */
  function settleLater() {
    clearTimeout(settleTimer);
    settleTimer = setTimeout(() => {
      moving = false;
      if (outdated || paintedRatio !== fullRatio() || (painted && painted.viewport.zoom !== store.getState().viewport.zoom)) draw();
    }, SETTLE_MS);
  }

  /** Whether a change of the document only moved cards and SVG lines, so that nothing drawn changed. */
  function onlyMountedMoved(state: EditorState, previous: EditorState) {
    const after = state.content.nodes;
    const before = previous.content.nodes;
    if (state.content.connections !== previous.content.connections || after.length !== before.length) return false;
    const linesOf = connectionIdsByNode(state.content.connections);
    for (let at = 0; at < after.length; at += 1) {
      const node = after[at];
      if (node === before[at]) continue;
      if (node.id !== before[at].id || !mounted.has(node.id)) return false;
      for (const id of linesOf.get(node.id) ?? []) if (!mountedConnections.has(id) && !liftedIds.has(id)) return false;
    }
    return true;
  }

  const onChange = (state: EditorState, previous: EditorState) => {
    const moved = state.content !== previous.content && onlyMountedMoved(state, previous);
    if (
      (state.content !== previous.content && !moved) ||
      state.stage !== previous.stage ||
      state.selection !== previous.selection ||
      state.hovered !== previous.hovered ||
      state.selectedConnection !== previous.selectedConnection
    ) {
      schedule();
      return;
    }
    if (moved) lift(state);
    if (state.viewport !== previous.viewport) {
      moving = true;
      sheet.setZoom(state.viewport.zoom);
      if (!painted || !paintServes(painted, state.viewport, state.stage)) schedule();
      else place(state.viewport);
      settleLater();
    }
  };
  let unsubscribe: (() => void) | undefined;

  /** Zoomed far out, takes the selection's lines off the painting and shows them on the sheet. */
  function lift(state: EditorState) {
    const ids = new Set<string>();
    if (isFar(state)) {
      const linesOf = connectionIdsByNode(state.content.connections);
      for (const nodeId of state.selection) for (const id of linesOf.get(nodeId) ?? []) if (!mountedConnections.has(id)) ids.add(id);
    }
    const index = nodeIndex(state.content.nodes);
    const byId = connectionIndex(state.content.connections);
    const relatedIds = related(state).connections;
    const shown: DrawnConnection[] = [];
    for (const id of ids) {
      const connection = byId.get(id)!;
      const source = index.get(connection.fromNodeId);
      const target = index.get(connection.toNodeId);
      if (!source || !target) continue;
      shown.push(shape(liftedPaths, id, source, target, lookOf(state, id, relatedIds)));
    }
    for (const id of liftedPaths.keys()) if (!ids.has(id)) liftedPaths.delete(id);
    lifted = shown;
    liftedIds = ids;
    sheet.show(shown, state.viewport.zoom);
  }

  /** Every node without a card in the part to paint, in drawing order: groups first. */
  function nodesToDraw(state: EditorState, seen: Rect): NativeNode[] {
    const index = nodeIndex(state.content.nodes);
    const shown: NativeNode[] = [];
    for (const id of nodeIdsIn(state.content.nodes, seen)) if (!mounted.has(id)) shown.push(index.get(id)!);
    return shown;
  }

  /** Every line in the part to paint that is not an SVG line on the page. */
  function connectionsToDraw(state: EditorState, seen: Rect): DrawnConnection[] {
    const index = nodeIndex(state.content.nodes);
    const byId = connectionIndex(state.content.connections);
    const relatedIds = related(state).connections;
    const shown: DrawnConnection[] = [];
    const kept = new Set<string>();
    for (const id of connectionIdsIn(state.content.nodes, state.content.connections, seen)) {
      if (mountedConnections.has(id)) continue;
      if (liftedIds.has(id)) continue;
      const connection = byId.get(id)!;
      kept.add(id);
      shown.push(shape(paths, id, index.get(connection.fromNodeId)!, index.get(connection.toNodeId)!, lookOf(state, id, relatedIds)));
    }
    for (const id of paths.keys()) if (!kept.has(id)) paths.delete(id);
    const same = shown.length === shownConnections.length && shown.every((drawn, at) => drawn === shownConnections[at]);
    if (!same) bundles = bundle(shown);
    return same ? shownConnections : shown;
  }

  function draw() {
    if (!canvas || !context) return;
    const state = store.getState();
    // While the painting still serves at the view's own zoom, it keeps its place and
    // is painted again only if something on it changed: a drag moves cards and SVG
    // lines, not shapes. A coarse painting serves only while the view moves.
    const serving =
      !!painted && painted.viewport.zoom === state.viewport.zoom && paintServes(painted, state.viewport, state.stage) && (moving || paintedRatio === fullRatio());
    const ratio = serving ? paintedRatio : moving ? fullRatio() * MOVING_RESOLUTION : fullRatio();
    const size = paintSize(state.stage);
    const width = Math.round(size.width * ratio);
    const height = Math.round(size.height * ratio);
    const resized = canvas.width !== width || canvas.height !== height;
    if (resized) {
      // Resizing clears the canvas.
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = `${size.width}px`;
      canvas.style.height = `${size.height}px`;
      blank = true;
    }
    const serves = serving && !resized;
    const base = serves ? painted!.viewport : state.viewport;
    const seen = visibleWorld(base, state.stage, PAINT_MARGIN);
    lift(state);
    const nodes = nodesToDraw(state, seen);
    const connections = connectionsToDraw(state, seen);
    const relatedNodes = related(state).nodes;
    const unchanged = sameItems(nodes, shownNodes) && connections === shownConnections && relatedNodes === shownRelated;
    shownNodes = nodes;
    shownConnections = connections;
    shownRelated = relatedNodes;
    outdated = false;
    if (serves && unchanged) return;
    painted = { viewport: base, stage: state.stage };
    paintedRatio = ratio;
    place(state.viewport);
    // A blank canvas that stays blank is left alone: clearing it would still send it to the screen again.
    const empty = !shownNodes.length && !shownConnections.length;
    if (empty && blank) return;
    blank = empty;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, width, height);
    const { x, y, zoom } = base;
    context.setTransform(ratio * zoom, 0, 0, ratio * zoom, ratio * (x + PAINT_MARGIN), ratio * (y + PAINT_MARGIN));
    const pixel = 1 / zoom;
    const firstCard = shownNodes.findIndex((node) => node.type !== 'group');
    const groups = firstCard < 0 ? shownNodes : shownNodes.slice(0, firstCard);
    const cards = firstCard < 0 ? [] : shownNodes.slice(firstCard);
    drawGroups(context, groups, pixel);
    drawConnections(context, bundles, pixel);
    drawCards(context, cards, pixel, relatedNodes);
  }

  /**
   * Cards and lines joining the page cover their stand-ins exactly, so the
   * drawing can wait until the view rests; a group's card is see-through and
   * anything leaving the page must be drawn at once.
   */
  function mountedChanged(before: ReadonlySet<string>, after: ReadonlySet<string>) {
    if (sameIds(before, after)) return;
    const index = nodeIndex(store.getState().content.nodes);
    const joinedGroup = [...after].some((id) => !before.has(id) && index.get(id)?.type === 'group');
    if (!onlyJoined(before, after) || joinedGroup) schedule();
    else {
      outdated = true;
      settleLater();
    }
  }

  return {
    /** Given the canvas element while it is on the page, null once it left. */
    attach(element) {
      canvas = element;
      context = element?.getContext('2d') ?? null;
      painted = undefined;
      unsubscribe?.();
      unsubscribe = element ? store.subscribe(onChange) : undefined;
      if (!element) clearTimeout(settleTimer);
      schedule();
    },
    setMounted(nextMounted) {
      const before = mounted;
      mounted = nextMounted;
      mountedChanged(before, nextMounted);
    },
    attachLines(svg) {
      sheet.attach(svg);
      schedule();
    },
    setMountedConnections(nextMounted) {
      const before = mountedConnections;
      mountedConnections = nextMounted;
      mountedChanged(before, nextMounted);
    },
    pick(stagePoint) {
      const state = store.getState();
      const world = stageToWorld(state.viewport, stagePoint);
      const under = (node: NativeNode) => rectContains(nodeRect(node), world);
      // Cards lie over the lines, the lines over the groups.
      const card = lastWhere(shownNodes, (node) => node.type !== 'group' && under(node));
      if (card) return { nodeId: card.id };
      if (context && (lifted.length || shownConnections.length)) {
        const drawing = context;
        drawing.save();
        // Tested in world units, whatever the painting's own placement.
        drawing.setTransform(1, 0, 0, 1, 0, 0);
        drawing.lineWidth = PICK_WIDTH / state.viewport.zoom;
        const stroked = (connection: DrawnConnection) => {
          const line = new Path2D();
          addCurve(line, connection.curve);
          return drawing.isPointInStroke(line, world.x, world.y);
        };
        // The selection's lines lie over the painting.
        const hit = lastWhere(lifted, stroked) ?? lastWhere(shownConnections, stroked);
        drawing.restore();
        if (hit) return { connectionId: hit.id };
      }
      const group = lastWhere(shownNodes, (node) => node.type === 'group' && under(node));
      return group ? { nodeId: group.id } : {};
    },
  };
}

const lookOf = (state: EditorState, id: string, relatedIds: ReadonlySet<string>): Look =>
  state.selectedConnection === id ? 'selected' : relatedIds.has(id) ? 'related' : 'plain';

/** A line's shape, reused from `cache` while its ends and look stay the same. */
function shape(cache: Map<string, DrawnConnection>, id: string, source: NativeNode, target: NativeNode, look: Look): DrawnConnection {
  let drawn = cache.get(id);
  if (!drawn || drawn.source !== source || drawn.target !== target || drawn.look !== look) {
    const curve = connectionPath(source, target);
    drawn = { id, source, target, look, curve, arrow: arrowPoints(curve, arrowSize(look)) };
    cache.set(id, drawn);
  }
  return drawn;
}

/** The last item drawn, so the one on top, for which `test` holds. */
function lastWhere<T>(list: readonly T[], test: (item: T) => boolean): T | undefined {
  for (let index = list.length - 1; index >= 0; index -= 1) if (test(list[index])) return list[index];
  return undefined;
}

function addRects(context: CanvasRenderingContext2D, nodes: readonly NativeNode[]) {
  context.beginPath();
  for (const node of nodes) context.rect(node.position.x, node.position.y, node.width, node.height);
}

/** The coloured top edge of each card, one fill per colour. */
function drawTopEdges(context: CanvasRenderingContext2D, nodes: readonly NativeNode[], pixel: number) {
  const byColour = new Map<string, NativeNode[]>();
  for (const node of nodes) {
    const colour = nodeColor(node);
    const list = byColour.get(colour);
    if (list) list.push(node);
    else byColour.set(colour, [node]);
  }
  const thickness = Math.max(3, 1.5 * pixel);
  for (const [colour, list] of byColour) {
    context.fillStyle = colour;
    context.beginPath();
    for (const node of list) context.rect(node.position.x, node.position.y, node.width, thickness);
    context.fill();
  }
}

function drawGroups(context: CanvasRenderingContext2D, groups: readonly NativeNode[], pixel: number) {
  if (!groups.length) return;
  addRects(context, groups);
  context.fillStyle = COLOURS.groupFill;
  context.fill();
  context.setLineDash([4 * pixel, 3 * pixel]);
  context.lineWidth = pixel;
  context.strokeStyle = COLOURS.groupBorder;
  context.stroke();
  context.setLineDash([]);
  drawTopEdges(context, groups, pixel);
}

type Bundles = Record<Look, { lines: Path2D; arrows: Path2D }>;

function addCurve(path: Path2D, { start, control1, control2, end }: Curve) {
  path.moveTo(start.x, start.y);
  path.bezierCurveTo(control1.x, control1.y, control2.x, control2.y, end.x, end.y);
}

/** The lines of each look as one path: one stroke for hundreds of lines instead of one each. */
function bundle(connections: readonly DrawnConnection[]): Bundles {
  const bundles = {} as Bundles;
  for (const look of LOOKS) bundles[look] = { lines: new Path2D(), arrows: new Path2D() };
  for (const connection of connections) {
    const { lines, arrows } = bundles[connection.look];
    addCurve(lines, connection.curve);
    const [first, ...rest] = connection.arrow;
    arrows.moveTo(first.x, first.y);
    for (const point of rest) arrows.lineTo(point.x, point.y);
    arrows.closePath();
  }
  return bundles;
}

function drawConnections(context: CanvasRenderingContext2D, bundles: Bundles, pixel: number) {
  for (const look of LOOKS) {
    context.lineWidth = STROKE[look] * pixel;
    context.strokeStyle = context.fillStyle = COLOURS.line[look];
    context.stroke(bundles[look].lines);
    context.fill(bundles[look].arrows);
  }
}

function drawCards(context: CanvasRenderingContext2D, cards: readonly NativeNode[], pixel: number, relatedIds: ReadonlySet<string>) {
  if (!cards.length) return;
  addRects(context, cards);
  context.fillStyle = COLOURS.card;
  context.fill();
  context.lineWidth = pixel;
  context.strokeStyle = COLOURS.border;
  context.stroke();
  // Related cards: the node colour half over grey, as the cards mix it.
  const relatedCards = cards.filter((node) => relatedIds.has(node.id));
  for (const node of relatedCards) {
    context.strokeStyle = COLOURS.relatedGrey;
    context.strokeRect(node.position.x, node.position.y, node.width, node.height);
    context.globalAlpha = 0.5;
    context.strokeStyle = nodeColor(node);
    context.strokeRect(node.position.x, node.position.y, node.width, node.height);
    context.globalAlpha = 1;
  }
  drawTopEdges(context, cards, pixel);
}
