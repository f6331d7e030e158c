import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { nextFreeNumber } from '../project/ids';
import type { DirectorAsset, DirectorObject, DirectorProject } from '../project/types';
import { reaimCameras } from './aim';
import { selectAdded } from '../selection/selection';

export type ModelFormat = 'fbx' | 'obj';

/** The model format a file name announces, or nothing for any other file. */
export function modelFormat(fileName: string): ModelFormat | null {
  const match = /\.(fbx|obj)$/i.exec(fileName.trim());
  return match ? (match[1].toLowerCase() as ModelFormat) : null;
}

const withoutExtension = (fileName: string, extensions: RegExp) => fileName.replace(extensions, '');
/** A model's display name: its file name without the model extension. */
export const modelDisplayName = (fileName: string) => withoutExtension(fileName, /\.(fbx|obj)$/i);

/** The name of an object drawn from an asset. */
export const assetObjectName = (asset: DirectorAsset) =>
  asset.name || withoutExtension(asset.fileName, /\.(fbx|obj|jpg|jpeg|png|webp)$/i);

export const isModelAsset = (asset: DirectorAsset) => asset.sourceType === 'model';
export const isLocalModel = (asset: DirectorAsset) => isModelAsset(asset) && asset.assetSource === 'local';

/** The next asset id, skipping ids reserved by files still being written. */
export function nextAssetId(project: DirectorProject, reserved: Iterable<string> = []): string {
  const ids = [...project.assets.map((asset) => asset.id), ...reserved];
  return `asset_${nextFreeNumber('asset_', project.assets.length + 1, ids)}`;
}

function assetObject(project: DirectorProject, asset: DirectorAsset): DirectorObject {
  return {
    id: `obj_${nextFreeNumber('obj_', project.objects.length + 1, project.objects.map((object) => object.id))}`,
    name: assetObjectName(asset),
    kind: 'prop',
    visible: true,
    locked: false,
    transform: { position: [0, 0, 0], rotation: [0, 0, 0], scale: [1, 1, 1] },
    assetRefId: asset.id,
  };
}

function withAssetObject(state: DirectorState, asset: DirectorAsset): DirectorState {
  const object = assetObject(state.project, asset);
  return selectAdded({ ...state, project: { ...state.project, objects: [...state.project.objects, object] } }, [object.id]);
}

/** Places a new object for a model asset at the origin and selects it. */
export const addObjectFromAsset =
  (assetId: string): Change =>
  (state) => {
    const asset = state.project.assets.find((candidate) => candidate.id === assetId);
    return asset && isModelAsset(asset) ? withAssetObject(state, asset) : state;
  };

/** Records an imported local model file under `assetId`, and places an object for it when asked. */
export const addLocalModelAsset =
  (assetId: string, fileName: string, addToScene: boolean): Change =>
  (state) => {
    const asset: DirectorAsset = {
      id: assetId,
      kind: 'prop',
      sourceType: 'model',
      fileName,
      name: modelDisplayName(fileName),
      url: '',
      assetSource: 'local',
    };
    const next = { ...state, project: { ...state.project, assets: [...state.project.assets, asset] } };
    return addToScene ? withAssetObject(next, asset) : next;
  };

/** A model asset now drawn from another file; objects using it keep their places. */
export const rebindModelAsset =
  (assetId: string, fileName: string): Change =>
  (state) => {
    if (!state.project.assets.some((asset) => asset.id === assetId)) return state;
    const assets = state.project.assets.map((asset) =>
      asset.id === assetId ? { ...asset, fileName, name: modelDisplayName(fileName) } : asset,
    );
    return { ...state, project: { ...state.project, assets } };
  };

/** Removes a model asset with every object drawing it, their tracks and their selection. */
export const removeImportedAsset =
  (assetId: string): Change =>
  (state) => {
    const { project } = state;
    const asset = project.assets.find((candidate) => candidate.id === assetId);
    if (!asset || !isModelAsset(asset)) return state;
    const removed = new Set(project.objects.filter((object) => object.assetRefId === assetId).map((object) => object.id));
    const objects = project.objects.filter((object) => !removed.has(object.id));
    const selected = state.selectedObjectIds.filter((id) => !removed.has(id));
    const primary = state.selectedObjectId && removed.has(state.selectedObjectId) ? (selected.at(-1) ?? null) : state.selectedObjectId;
    return {
      ...state,
      project: {
        ...project,
        assets: project.assets.filter((candidate) => candidate.id !== assetId),
        objects,
        cameras: reaimCameras(project.cameras, objects, new Set()),
        timeline: {
          ...project.timeline,
          tracks: project.timeline.tracks.filter((track) => !(track.targetType === 'object' && removed.has(track.targetId))),
        },
      },
      selectedObjectIds: selected,
      selectedObjectId: primary,
    };
  };
