import type { Change } from '../editor/editor';
import type { DirectorState } from '../editor/state';
import type { DirectorAsset, ProjectionMode } from '../project/types';

export const HOST_PANORAMA_PREFIX = 'host-panorama:';
const DEFAULT_FILE_NAME = '画布全景图.png';

const trimmed = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');

/** A panorama offered by the canvas as one of the page's assets, or null when it cannot be used. */
export function hostPanoramaAsset(value: unknown): DirectorAsset | null {
  if (typeof value !== 'object' || value === null) return null;
  const offer = value as Record<string, unknown>;
  const imageUrl = trimmed(offer.imageUrl);
  const edgeId = trimmed(offer.edgeId);
  const sourceNodeId = trimmed(offer.sourceNodeId);
  if (!imageUrl || !edgeId || !sourceNodeId) return null;
  const fileName = trimmed(offer.fileName) || DEFAULT_FILE_NAME;
  const projectionMode: ProjectionMode = offer.projectionMode === 'equirectangular' ? 'equirectangular' : 'backdrop';
  return {
    id: HOST_PANORAMA_PREFIX + edgeId,
    edgeId,
    sourceNodeId,
    kind: 'panorama',
    sourceType: 'image',
    fileName,
    name: fileName,
    url: imageUrl,
    projectionMode,
  };
}

export function hostPanoramaSet(list: unknown): DirectorAsset[] {
  return (Array.isArray(list) ? list : [])
    .map(hostPanoramaAsset)
    .filter((asset): asset is DirectorAsset => asset !== null);
}

const isProjectAsset = (state: DirectorState, id: string) => state.project.assets.some((asset) => asset.id === id);

/** The host panorama the scene shows, if the scene shows one. */
export function selectedHostPanorama(state: DirectorState): DirectorAsset | null {
  const id = state.project.panoramaAssetId;
  if (id === null || isProjectAsset(state, id)) return null;
  return state.hostPanoramas.find((asset) => asset.id === id) ?? null;
}

/** Replaces the canvas's panoramas; a selected one that is gone is deselected. Untracked. */
export const replaceHostPanoramas =
  (hostPanoramas: DirectorAsset[]): Change =>
  (state) => {
    const id = state.project.panoramaAssetId;
    const vanished =
      id !== null &&
      id.startsWith(HOST_PANORAMA_PREFIX) &&
      !isProjectAsset(state, id) &&
      !hostPanoramas.some((asset) => asset.id === id);
    return {
      ...state,
      hostPanoramas,
      project: vanished ? { ...state.project, panoramaAssetId: null } : state.project,
    };
  };

/** Selects a panorama of the project or of the canvas, or none. Tracked. */
export const selectPanorama =
  (id: string | null): Change =>
  (state) => {
    if (id !== null && !isProjectAsset(state, id) && !state.hostPanoramas.some((asset) => asset.id === id)) return state;
    if (state.project.panoramaAssetId === id) return state;
    return { ...state, project: { ...state.project, panoramaAssetId: id } };
  };
