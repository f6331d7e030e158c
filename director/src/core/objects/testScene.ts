import { freshRuntime, type DirectorState } from '../editor/state';
import type { Change } from '../editor/editor';
import { defaultWorkspace } from '../workspace/workspace';

/** The desk's state on a default scene, with the given changes applied in turn. */
export function sceneAfter(...changes: Change[]): DirectorState {
  return changes.reduce<DirectorState>((state, change) => change(state), { ...defaultWorkspace(), ...freshRuntime() });
}

export const objectById = (state: DirectorState, id: string) => state.project.objects.find((object) => object.id === id)!;
