import { createContext, useContext } from 'react';
import { useStore } from 'zustand';
import type { Desk } from '../bridge/startDesk';
import type { DirectorState } from '../core/editor/state';

export const DeskContext = createContext<Desk | null>(null);

export function useDesk(): Desk {
  const desk = useContext(DeskContext);
  if (!desk) throw new Error('The director desk is not started');
  return desk;
}

/** Reads a slice of the desk state and re-renders only when that slice changes. */
export function useDeskState<T>(select: (state: DirectorState) => T): T {
  return useStore(useDesk().editor.store, select);
}
