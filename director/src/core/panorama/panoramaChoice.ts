import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import { nextAssetId } from '../objects/modelAssets';
import type { DirectorAsset, ProjectionMode } from '../project/types';

/** The panorama the scene shows: a project asset first, then one of the canvas's. */
export function shownPanorama(state: Pick<DirectorState, 'project' | 'hostPanoramas'>): DirectorAsset | null {
  const id = state.project.panoramaAssetId;
  if (id === null) return null;
  return state.project.assets.find((asset) => asset.id === id) ?? state.hostPanoramas.find((asset) => asset.id === id) ?? null;
}

export const projectionOf = (asset: DirectorAsset): ProjectionMode => asset.projectionMode ?? 'equirectangular';

/** The panorama's turn about the vertical axis, in radians: yaw 0 faces the picture's quarter mark. */
export const panoramaHeading = (yawDegrees: number): number => ((yawDegrees + 90) * Math.PI) / 180;

/** The backdrop sphere never closes in on the stage. */
export const backdropRadius = (radius: number): number => Math.max(10, radius);

export const projectPanoramas = (assets: DirectorAsset[]): DirectorAsset[] => assets.filter((asset) => asset.kind === 'panorama');

/** How a panorama is named in the inspector. */
export const panoramaLabel = (asset: DirectorAsset): string => asset.fileName || asset.name || '全景图';

export interface ImportedPanorama {
  fileName: string;
  url: string;
  projectionMode: ProjectionMode;
}

/** Adds an imported panorama and shows it, with the scene inspector open on it. Tracked. */
export const addImportedPanorama =
  ({ fileName, url, projectionMode }: ImportedPanorama): Change =>
  (state) => {
    const asset: DirectorAsset = {
      id: nextAssetId(state.project),
      kind: 'panorama',
      sourceType: 'image',
      fileName,
      name: fileName,
      url,
      projectionMode,
    };
    return {
      ...state,
      project: { ...state.project, assets: [...state.project.assets, asset], panoramaAssetId: asset.id },
      directorInspectorMode: 'scene',
      selectedObjectId: null,
      selectedObjectIds: [],
      selectedCrowdId: null,
    };
  };

/**
 * Drops the shown panorama: a project one goes with its asset, a canvas one is
 * only deselected (the page then tells the canvas to disconnect it). Tracked.
 */
export const removePanoramaAsset: Change = (state) => {
  const id = state.project.panoramaAssetId;
  if (id === null) return state;
  const assets = state.project.assets.filter((asset) => asset.id !== id);
  return { ...state, project: { ...state.project, assets, panoramaAssetId: null } };
};
