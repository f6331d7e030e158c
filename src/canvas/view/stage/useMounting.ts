// The hooks that decide what the world layer mounts, and when.
import { useLayoutEffect, useRef, useState } from 'react';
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

/** The wanted ids, mounted `budget` a frame, those on screen first; the drawn layer stands in for the rest. */
export function useAdmitted(store: EditorStore, wanted: readonly string[], budget: number, onScreen: OnScreen): string[] {
  const [mounted, setMounted] = useState<string[]>([]);
  const current = useRef(mounted);
  useLayoutEffect(() => {
    let frame = 0;
    const step = () => {
      const next = admit(wanted, new Set(current.current), budget, onScreen(store.getState()));
      const changed = next.length !== current.current.length || next.some((id, at) => id !== current.current[at]);
      if (changed) setMounted((current.current = next));
      if (next.length < wanted.length) frame = requestAnimationFrame(step);
    };
    step();
    return () => cancelAnimationFrame(frame);
  }, [store, wanted, budget, onScreen]);
  return mounted;
}
