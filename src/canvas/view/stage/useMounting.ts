// The hooks that decide what the world layer mounts, and when.
import { useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { nodeRect, rectsOverlap } from '../../core/geometry';
import type { Rect } from '../../core/types';
import { visibleWorld } from '../../core/viewport';
import { connectionIndex, nodeIndex } from '../../state/derived';
import type { EditorState, EditorStore } from '../../state/state';
import { admit, nextCullArea } from './culling';

/** The area whose nodes are mounted; it follows the view with hysteresis. */
export function useCullArea(store: EditorStore): Rect {
  const [area, setArea] = useState(() => nextCullArea(undefined, store.getState().viewport, store.getState().stage));
  useLayoutEffect(() => {
    let current = area;
    const update = () => {
      const { viewport, stage } = store.getState();
      const next = nextCullArea(current, viewport, stage);
      if (next !== current) setArea((current = next));
    };
    update();
    return store.subscribe((state, previous) => {
      if (state.viewport !== previous.viewport || state.stage !== previous.stage) update();
    });
    // Later areas are kept in `current`: the subscription lives as long as the store.
  }, [store]);
  return area;
}

/** For one state, whether an id's element would be on screen. */
export type OnScreen = (state: EditorState) => (id: string) => boolean;

function nodeOnScreen(state: EditorState, seen: Rect) {
  const index = nodeIndex(state.content.nodes);
  return (id: string | undefined) => {
    const node = id === undefined ? undefined : index.get(id);
    return !!node && rectsOverlap(nodeRect(node), seen);
  };
}

export const nodesOnScreen: OnScreen = (state) => nodeOnScreen(state, visibleWorld(state.viewport, state.stage));

/** A line is taken as on screen when one of its ends is. */
export const connectionsOnScreen: OnScreen = (state) => {
  const onScreen = nodeOnScreen(state, visibleWorld(state.viewport, state.stage));
  const index = connectionIndex(state.content.connections);
  return (id) => {
    const connection = index.get(id);
    return !!connection && (onScreen(connection.fromNodeId) || onScreen(connection.toNodeId));
  };
};

/** Quiet time after the last pan or zoom step before new cards and lines join the page. */
export const SETTLE_MS = 150;

/**
 * The wanted ids, mounted as many a frame as fit in `budgetMs`, those on
 * screen first; the drawn layer stands in for the rest. While the view moves
 * nothing joins: a pan would otherwise mount a burst of cards on every frame
 * that crosses into new ground, and the drawn stand-ins already show them.
 * A single jump of the view (opening, fitting) is no movement. What is no
 * longer wanted leaves at once.
 */
export function useAdmitted(store: EditorStore, wanted: readonly string[], budgetMs: number, onScreen: OnScreen): string[] {
  const [mounted, setMounted] = useState<string[]>([]);
  const current = useRef(mounted);
  // Milliseconds one id takes to render and commit, learnt from the frames that mounted some.
  const perItem = useRef(budgetMs / 4);
  // The last two changes of the view: two of them close together make a movement.
  const moves = useRef({ last: -Infinity, before: -Infinity });
  useLayoutEffect(
    () =>
      store.subscribe((state, previous) => {
        const { x, y, zoom } = state.viewport;
        // A gesture may hand out the same view anew (a press that does not move).
        if (x === previous.viewport.x && y === previous.viewport.y && zoom === previous.viewport.zoom) return;
        moves.current = { last: performance.now(), before: moves.current.last };
      }),
    [store],
  );
  useLayoutEffect(() => {
    let frame = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const step = (measured: boolean) => {
      const { last, before: earlier } = moves.current;
      const quietFor = performance.now() - last;
      const holding = quietFor < SETTLE_MS && last - earlier < SETTLE_MS;
      const count = holding ? 0 : Math.max(1, Math.floor(budgetMs / perItem.current));
      const before = new Set(current.current);
      const next = admit(wanted, before, count, onScreen(store.getState()));
      const changed = next.length !== current.current.length || next.some((id, at) => id !== current.current[at]);
      if (changed && measured) {
        const started = performance.now();
        flushSync(() => setMounted((current.current = next)));
        const joined = next.reduce((sum, id) => (before.has(id) ? sum : sum + 1), 0);
        if (joined) perItem.current = (perItem.current + (performance.now() - started) / joined) / 2;
      } else if (changed) setMounted((current.current = next));
      if (next.length === wanted.length) return;
      const again = () => (frame = requestAnimationFrame(() => step(true)));
      if (holding) timer = setTimeout(again, SETTLE_MS - quietFor);
      else again();
    };
    // Inside this effect the update renders before the paint anyway; flushSync would be refused.
    step(false);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [store, wanted, budgetMs, onScreen]);
  return mounted;
}
