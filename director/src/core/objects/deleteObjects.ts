import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { selectedIds } from '../selection/selection';
import { reaimCameras } from './aim';
import { isLocalModel, isModelAsset } from './modelAssets';

/**
 * Removes the selected objects with what only they needed: their camera positions, the model
 * assets no remaining object draws (local model files stay in the library), their tracks and
 * the tracks of emptied crowds, and the screenshots of removed camera positions.
 */
export const deleteSelectedObject: Change = (state) => {
  const removing = new Set(selectedIds(state));
  const { project } = state;
  if (!project.objects.some((object) => removing.has(object.id))) return state;

  const removedObjects = project.objects.filter((object) => removing.has(object.id));
  const objects = project.objects.filter((object) => !removing.has(object.id));
  const removedCameras = new Set(removedObjects.map((object) => (object.kind === 'camera' ? object.linkedCameraId : undefined)).filter(Boolean));
  const keptCameras = project.cameras.filter((camera) => !removedCameras.has(camera.id));
  const cameras = reaimCameras(keptCameras, objects, new Set());
  const activeCameraId = cameras.some((camera) => camera.id === project.activeCameraId) ? project.activeCameraId : (cameras[0]?.id ?? null);

  const stillDrawn = new Set(objects.map((object) => object.assetRefId));
  const orphaned = new Set(removedObjects.map((object) => object.assetRefId).filter((id) => id && !stillDrawn.has(id)));
  const assets = project.assets.filter((asset) => !(orphaned.has(asset.id) && isModelAsset(asset) && !isLocalModel(asset)));

  const crowdsBefore = new Set(project.objects.map((object) => object.crowdId).filter(Boolean));
  const crowdsAfter = new Set(objects.map((object) => object.crowdId).filter(Boolean));
  const tracks = project.timeline.tracks.filter((track) => {
    if (track.targetType === 'object') return !removing.has(track.targetId);
    if (track.targetType === 'camera') return !removedCameras.has(track.targetId);
    return !(crowdsBefore.has(track.targetId) && !crowdsAfter.has(track.targetId));
  });

  let cameraCaptures = state.cameraCaptures;
  if (removedCameras.size > 0 && state.capturesReady) {
    cameraCaptures = Object.fromEntries(Object.entries(state.cameraCaptures).filter(([id]) => !removedCameras.has(id)));
  }

  const next: DirectorState = {
    ...state,
    project: { ...project, objects, cameras, activeCameraId, assets, timeline: { ...project.timeline, tracks } },
    cameraCaptures,
    selectedObjectId: null,
    selectedObjectIds: [],
    selectedCrowdId: null,
    directorInspectorMode: 'auto',
  };
  return next;
};
