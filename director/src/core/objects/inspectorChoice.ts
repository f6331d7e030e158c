import type { DirectorState } from '../editor/state';

export type InspectorKind = 'scene' | 'character' | 'model' | 'camera';

/** Which inspector the right sidebar shows; the first rule that applies wins. */
export function chooseInspector(state: DirectorState): InspectorKind {
  if (state.viewMode === 'director' && state.directorInspectorMode === 'scene') return 'scene';
  if (state.selectedCrowdId) return 'character';
  const primary = state.project.objects.find((object) => object.id === state.selectedObjectId);
  if (primary?.kind === 'character') return 'character';
  if (primary && (primary.kind === 'prop' || primary.assetRefId)) return 'model';
  if (primary?.kind === 'camera' || state.viewMode === 'camera') return 'camera';
  return 'scene';
}
