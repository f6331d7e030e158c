import { useMemo } from 'react';
import { chooseInspector } from '../../core/objects/inspectorChoice';
import { useDeskState } from '../../frame/deskContext';
import type { PoseTarget } from '../pose/poseTarget';
import { CameraInspector } from '../cameras/CameraInspector';
import { CharacterInspector } from './CharacterInspector';
import { ModelInspector } from './ModelInspector';
import { SceneInspector } from './SceneInspector';

/** The right sidebar's inspector, chosen from the selection and the view. */
export function Inspector() {
  const kind = useDeskState(chooseInspector);
  const crowdId = useDeskState((state) => state.selectedCrowdId);
  const objectId = useDeskState((state) => state.selectedObjectId);
  const target = useMemo<PoseTarget | null>(() => {
    if (kind !== 'character') return null;
    if (crowdId) return { kind: 'crowd', id: crowdId };
    return objectId ? { kind: 'character', id: objectId } : null;
  }, [kind, crowdId, objectId]);
  if (kind === 'scene') return <SceneInspector />;
  if (kind === 'camera') return <CameraInspector />;
  // Each object starts its inspector afresh: fields being typed in belong to the one they were opened for.
  if (kind === 'model' && objectId) return <ModelInspector key={objectId} objectId={objectId} />;
  return target ? <CharacterInspector key={`${target.kind}:${target.id}`} target={target} /> : null;
}
