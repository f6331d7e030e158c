// Pointer, wheel and menu gestures on the stage. Presses are delegated from
// the stage element (cards carry data attributes); once a gesture starts,
// moves and releases are followed window-wide and applied at most once per
// animation frame.
import type { PointerEvent as ReactPointerEvent, MouseEvent as ReactMouseEvent } from 'react';
import { connectionDropAt, connectionTargetAt, dragEnds, nodeAt, REFUSALS } from '../../core/connections';
import { dragFrame, movingSet, MOVE_THRESHOLD, settleDrop, type MovingNode } from '../../core/drag';
import { snapshotOf, type Snapshot } from '../../core/history';
import { marqueeSelection } from '../../core/marquee';
import { patchNode } from '../../core/commands';
import { keepsAspect, resizeRect, type Corner } from '../../core/resize';
import type { HandleSide, NativeNode, Point, Rect, Viewport } from '../../core/types';
import type { Editor } from '../../state/editor';
import type { DrawnLayer, Picked } from './drawnLayer';

type Gesture =
  | { kind: 'pan'; start: Point; viewport: Viewport }
  | {
      kind: 'drag';
      start: Point;
      moving: MovingNode[];
      stationary: NativeNode[];
      snapshot: Snapshot;
      moved: boolean;
      pressedId: string;
      /** A press without modifiers ends with the pressed node selected alone. */
      plain: boolean;
    }
  | { kind: 'resize'; start: Point; id: string; rect: Rect; corner: Corner; keepAspect: boolean; snapshot: Snapshot; moved: boolean }
  | { kind: 'marquee'; start: Point }
  | { kind: 'connect' };

/** WebKit's pinch event: the scale since the pinch began, and where it happens. */
interface PinchEvent extends Event {
  scale: number;
  clientX: number;
  clientY: number;
}

/** Elements inside a card that keep presses to themselves. */
const OWN_PRESS = 'input, textarea, select, button, a, video, audio, [data-no-drag]';

const closestData = (target: EventTarget | null, attribute: string): HTMLElement | null =>
  target instanceof Element ? (target.closest(`[${attribute}]`) as HTMLElement | null) : null;

const inside = (target: EventTarget | null, selector: string) => target instanceof Element && !!target.closest(selector);

export function createPointerController(editor: Editor, stageElement: () => HTMLElement | null, drawn: Pick<DrawnLayer, 'pick'>) {
  const { store } = editor;
  const get = store.getState;
  const set = store.setState;

  let gesture: Gesture | undefined;
  let latest: { x: number; y: number } | undefined;
  let frame = 0;
  let wheelDelta = 0;
  let wheelPoint: Point = { x: 0, y: 0 };
  let wheelFrame = 0;

  function stagePoint(clientX: number, clientY: number): Point {
    const rect = stageElement()?.getBoundingClientRect();
    return { x: clientX - (rect?.left ?? 0), y: clientY - (rect?.top ?? 0) };
  }

  const worldAt = (clientX: number, clientY: number) => editor.worldPoint(clientX, clientY);

  /** What a pointer event is over: a card or a line on the page, or one on the drawn layer. */
  function targetOf(event: { target: EventTarget | null; clientX: number; clientY: number }): Picked {
    const nodeId = closestData(event.target, 'data-node-id')?.dataset.nodeId;
    if (nodeId) return { nodeId };
    const connectionId = closestData(event.target, 'data-connection-id')?.dataset.connectionId;
    if (connectionId) return { connectionId };
    return inside(event.target, '[data-drawn-layer]') ? drawn.pick(stagePoint(event.clientX, event.clientY)) : {};
  }

  // ---- following a gesture window-wide

  function follow() {
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onCancel);
  }

  function unfollow() {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    window.removeEventListener('pointercancel', onCancel);
    if (frame) cancelAnimationFrame(frame);
    frame = 0;
    latest = undefined;
  }

  function onMove(event: PointerEvent) {
    latest = { x: event.clientX, y: event.clientY };
    if (!frame) frame = requestAnimationFrame(applyMove);
  }

  function applyMove() {
    frame = 0;
    if (!gesture || !latest) return;
    const { x, y } = latest;
    const { viewport } = get();
    switch (gesture.kind) {
      case 'pan':
        set({ viewport: { ...gesture.viewport, x: gesture.viewport.x + x - gesture.start.x, y: gesture.viewport.y + y - gesture.start.y }, transforming: 'view' });
        return;
      case 'drag': {
        const delta = { x: (x - gesture.start.x) / viewport.zoom, y: (y - gesture.start.y) / viewport.zoom };
        if (Math.abs(delta.x) > MOVE_THRESHOLD || Math.abs(delta.y) > MOVE_THRESHOLD) gesture.moved = true;
        const result = dragFrame(get().content, gesture.moving, gesture.stationary, delta, get().snap);
        set({ content: result.content, guides: result.guides, dropGroupId: result.dropGroupId, transforming: 'nodes' });
        return;
      }
      case 'resize': {
        const delta = { x: (x - gesture.start.x) / viewport.zoom, y: (y - gesture.start.y) / viewport.zoom };
        if (Math.abs(delta.x) > MOVE_THRESHOLD || Math.abs(delta.y) > MOVE_THRESHOLD) gesture.moved = true;
        const rect = resizeRect(gesture.rect, gesture.corner, delta, gesture.keepAspect);
        const content = patchNode(get().content, gesture.id, { position: { x: rect.x, y: rect.y }, width: rect.width, height: rect.height });
        set({ content, transforming: 'nodes' });
        return;
      }
      case 'marquee': {
        const marquee = get().marquee;
        if (marquee) set({ marquee: { ...marquee, end: worldAt(x, y) } });
        return;
      }
      case 'connect': {
        const state = get();
        const drag = state.connectionDrag;
        if (!drag) return;
        const point = worldAt(x, y);
        const target = connectionTargetAt(state.content.nodes, state.content.connections, drag, point, viewport.zoom);
        set({ connectionDrag: { ...drag, point, targetId: target?.id } });
        return;
      }
    }
  }

  function onUp(event: PointerEvent) {
    finish(event, false);
  }

  function onCancel(event: PointerEvent) {
    finish(event, true);
  }

  function finish(event: PointerEvent, cancelled: boolean) {
    latest = { x: event.clientX, y: event.clientY };
    if (frame) cancelAnimationFrame(frame);
    applyMove();
    const ended = gesture;
    gesture = undefined;
    unfollow();
    if (!ended) return;
    switch (ended.kind) {
      case 'pan':
        set({ transforming: undefined });
        return;
      case 'drag': {
        if (ended.moved) {
          editor.commitSnapshot(ended.snapshot);
          set({ content: settleDrop(get().content, new Set(ended.moving.map((node) => node.id))) });
        }
        set({ guides: {}, dropGroupId: undefined, transforming: undefined });
        if (ended.plain) editor.selectOnly(ended.pressedId);
        return;
      }
      case 'resize':
        if (ended.moved) editor.commitSnapshot(ended.snapshot);
        set({ transforming: undefined });
        return;
      case 'marquee': {
        const state = get();
        if (state.marquee) {
          set({ selection: marqueeSelection(state.content.nodes, state.selection, state.marquee.start, state.marquee.end), marquee: undefined });
        }
        return;
      }
      case 'connect':
        releaseConnection(event, cancelled);
        return;
    }
  }

  function releaseConnection(event: PointerEvent, cancelled: boolean) {
    const state = get();
    const drag = state.connectionDrag;
    set({ connectionDrag: undefined });
    if (!drag) return;
    const point = worldAt(event.clientX, event.clientY);
    const { nodes, connections } = state.content;
    const drop = connectionDropAt(nodes, connections, drag, point, state.viewport.zoom);
    const origin = nodes.find((node) => node.id === drag.originId);
    if (drop.target && origin) {
      const [source, target] = dragEnds(origin, drop.target, drag.side);
      if (!connections.some((c) => c.fromNodeId === source.id && c.toNodeId === target.id)) editor.connect(source.id, target.id);
      return;
    }
    if (cancelled) return;
    const under = nodeAt(nodes, point);
    if (!under) {
      editor.openCreateMenu({ screen: stagePoint(event.clientX, event.clientY), world: point, origin: { nodeId: drag.originId, side: drag.side } });
      return;
    }
    // Let go over its own node: the drag was abandoned, nothing to explain.
    if (under.id === drag.originId) return;
    // Nothing connects here: say why instead of leaving the user guessing.
    const refusal = drop.refusal ?? (under.type === 'group' ? REFUSALS.group : undefined);
    if (refusal) editor.notice(refusal);
  }

  // ---- starting gestures

  /**
   * Presses on the stage keep the browser from moving the focus (so that a drag
   * selects no text); a field that has it is left by hand, which also closes its
   * pending edit.
   */
  function blurFields() {
    const active = document.activeElement;
    if (active instanceof HTMLElement && active !== document.body) active.blur();
  }

  function startPan(event: ReactPointerEvent) {
    gesture = { kind: 'pan', start: { x: event.clientX, y: event.clientY }, viewport: get().viewport };
    follow();
  }

  function pressNode(event: ReactPointerEvent, id: string) {
    const state = get();
    const additive = event.shiftKey || event.metaKey || event.ctrlKey;
    let selection = state.selection;
    if (additive) {
      selection = new Set(selection);
      if (selection.has(id)) (selection as Set<string>).delete(id);
      else (selection as Set<string>).add(id);
    } else if (!selection.has(id)) {
      selection = new Set([id]);
    }
    set({ selection, selectedConnection: undefined });
    if (!selection.has(id)) return;
    const moving = movingSet(state.content.nodes, selection, id);
    const movingIds = new Set(moving.map((node) => node.id));
    gesture = {
      kind: 'drag',
      start: { x: event.clientX, y: event.clientY },
      moving,
      stationary: state.content.nodes.filter((node) => !movingIds.has(node.id)),
      snapshot: snapshotOf(state.content),
      moved: false,
      pressedId: id,
      plain: !additive,
    };
    follow();
  }

  function pressCorner(event: ReactPointerEvent, id: string, corner: Corner) {
    const state = get();
    const node = state.content.nodes.find((candidate) => candidate.id === id);
    if (!node) return;
    gesture = {
      kind: 'resize',
      start: { x: event.clientX, y: event.clientY },
      id,
      rect: { x: node.position.x, y: node.position.y, width: node.width, height: node.height },
      corner,
      keepAspect: keepsAspect(node),
      snapshot: snapshotOf(state.content),
      moved: false,
    };
    follow();
  }

  function pressHandle(event: ReactPointerEvent, id: string, side: HandleSide) {
    set({ connectionDrag: { originId: id, side, point: worldAt(event.clientX, event.clientY) } });
    gesture = { kind: 'connect' };
    follow();
  }

  function onPointerDown(event: ReactPointerEvent) {
    if (gesture || (event.button !== 0 && event.button !== 1)) return;
    if (inside(event.target, '[data-overlay]')) return;
    if (!inside(event.target, OWN_PRESS)) blurFields();
    editor.closeMenus();
    const state = get();
    const panOnly = event.button === 1 || state.spaceHeld;
    const { nodeId, connectionId } = targetOf(event);
    if (nodeId && !panOnly) {
      if (inside(event.target, OWN_PRESS)) return;
      event.preventDefault();
      const corner = closestData(event.target, 'data-corner')?.dataset.corner as Corner | undefined;
      if (corner) return pressCorner(event, nodeId, corner);
      const handle = closestData(event.target, 'data-handle')?.dataset.handle as HandleSide | undefined;
      if (handle) return pressHandle(event, nodeId, handle);
      return pressNode(event, nodeId);
    }
    if (connectionId && !panOnly) {
      editor.selectConnection(connectionId);
      return;
    }
    event.preventDefault();
    if (panOnly || state.tool === 'pan') return startPan(event);
    set({ selectedConnection: undefined });
    if (event.shiftKey || event.metaKey || event.ctrlKey) {
      const start = worldAt(event.clientX, event.clientY);
      set({ marquee: { start, end: start } });
      gesture = { kind: 'marquee', start };
      follow();
      return;
    }
    set({ selection: new Set() });
    startPan(event);
  }

  function onDoubleClick(event: ReactMouseEvent) {
    if (inside(event.target, `[data-overlay], ${OWN_PRESS}`)) return;
    const titleNode = closestData(event.target, 'data-node-title') && closestData(event.target, 'data-node-id');
    if (titleNode) return editor.startRename(titleNode.dataset.nodeId!);
    const { nodeId } = targetOf(event);
    if (nodeId) return editor.openNode(nodeId);
    set({ selection: new Set(), selectedConnection: undefined, connectionDrag: undefined });
    editor.openCreateMenu({ screen: stagePoint(event.clientX, event.clientY), world: worldAt(event.clientX, event.clientY) });
  }

  function onContextMenu(event: ReactMouseEvent) {
    if (inside(event.target, '[data-overlay], input, textarea')) return;
    event.preventDefault();
    const screen = stagePoint(event.clientX, event.clientY);
    const { nodeId, connectionId } = targetOf(event);
    if (nodeId) return editor.openActionMenu({ screen, nodeId });
    if (connectionId) return editor.openActionMenu({ screen, connectionId });
    editor.openCreateMenu({ screen, world: worldAt(event.clientX, event.clientY) });
  }

  function onPointerOver(event: ReactPointerEvent) {
    editor.setHovered(targetOf(event).nodeId);
  }

  // Over the drawn layer the target element never changes, so hovering follows the pointer there, once a frame.
  let hoverAt: { target: EventTarget | null; clientX: number; clientY: number } | undefined;
  let hoverFrame = 0;

  function onPointerMove(event: ReactPointerEvent) {
    if (gesture || !inside(event.target, '[data-drawn-layer]')) return;
    hoverAt = { target: event.target, clientX: event.clientX, clientY: event.clientY };
    if (!hoverFrame) {
      hoverFrame = requestAnimationFrame(() => {
        hoverFrame = 0;
        if (hoverAt && !gesture) editor.setHovered(targetOf(hoverAt).nodeId);
      });
    }
  }

  /** Wheel and trackpad scrolls zoom about the pointer; several in one frame add up. */
  function onWheel(event: WheelEvent) {
    if (inside(event.target, '[data-overlay]')) return;
    event.preventDefault();
    wheelDelta += event.deltaY;
    wheelPoint = stagePoint(event.clientX, event.clientY);
    if (!wheelFrame) {
      wheelFrame = requestAnimationFrame(() => {
        wheelFrame = 0;
        const delta = wheelDelta;
        wheelDelta = 0;
        editor.wheel(delta, wheelPoint);
      });
    }
  }

  // WebKit on macOS reports a trackpad pinch as gesture events (not as wheel
  // events with Control, as Chromium does); left alone it would zoom the page.
  let pinchStart = 1;
  let pinch: { scale: number; point: Point } | undefined;
  let pinchFrame = 0;

  function onGestureStart(event: Event) {
    event.preventDefault();
    pinchStart = get().viewport.zoom;
  }

  function onGestureChange(event: Event) {
    event.preventDefault();
    const { scale, clientX, clientY } = event as PinchEvent;
    pinch = { scale, point: stagePoint(clientX, clientY) };
    if (!pinchFrame) {
      pinchFrame = requestAnimationFrame(() => {
        pinchFrame = 0;
        if (pinch) editor.pinch(pinchStart * pinch.scale, pinch.point);
      });
    }
  }

  function dispose() {
    unfollow();
    if (wheelFrame) cancelAnimationFrame(wheelFrame);
    if (pinchFrame) cancelAnimationFrame(pinchFrame);
    if (hoverFrame) cancelAnimationFrame(hoverFrame);
    gesture = undefined;
  }

  return { onPointerDown, onDoubleClick, onContextMenu, onPointerOver, onPointerMove, onWheel, onGestureStart, onGestureChange, dispose };
}

export type PointerController = ReturnType<typeof createPointerController>;
