// What uploaded files and library assets become on the canvas.
import { metaFor } from '../core/catalog';
import { newId } from '../core/ids';
import type { MetadataPatch } from '../core/nodes';
import type { NativeAsset, NativeNode, NativeNodeKind, Point } from '../core/types';

export type UploadKind = 'image' | 'video' | 'audio';

export interface PixelSize {
  width: number;
  height: number;
}

const TWO_TO_ONE_TOLERANCE = 0.08;
const BATCH_STEP = 36;

/** A picture is taken for an equirectangular panorama when it is 2:1 within a small tolerance. */
export function isTwoToOne({ width, height }: PixelSize): boolean {
  return Math.abs(width / Math.max(1, height) - 2) <= TWO_TO_ONE_TOLERANCE;
}

/** The kind a file is stored as, by its media type; other files are not media. */
export function uploadKindOf(mediaType: string): UploadKind | undefined {
  if (mediaType.startsWith('image/')) return 'image';
  if (mediaType.startsWith('video/')) return 'video';
  if (mediaType.startsWith('audio/')) return 'audio';
  return undefined;
}

const PANORAMA_FIELDS = { ratio: '2:1', panoramaProjection: 'equirectangular' } as const;

/**
 * The node made for the i-th file of a batch (skipped files count too, so the
 * cascade keeps its gaps).
 */
export function fileNode(
  kind: 'image' | 'panorama' | 'video' | 'audio',
  name: string,
  url: string,
  origin: Point,
  index: number,
  size?: PixelSize,
): NativeNode {
  const { width, height } = metaFor(kind);
  return {
    id: newId(),
    type: kind,
    title: name,
    position: { x: origin.x + BATCH_STEP * index, y: origin.y + BATCH_STEP * index },
    width,
    height,
    metadata: {
      url,
      content: name,
      status: 'success',
      ...(kind === 'panorama' ? PANORAMA_FIELDS : {}),
      ...(kind === 'image' && size ? { naturalWidth: size.width, naturalHeight: size.height } : {}),
    },
  };
}

/** Library kinds other than video and audio come onto the canvas as pictures. */
export function assetNodeKind(asset: Pick<NativeAsset, 'kind'>): NativeNodeKind {
  return asset.kind === 'video' || asset.kind === 'audio' ? asset.kind : 'image';
}

export function assetKindLabel(kind: string): string {
  return kind === 'video' ? '视频' : kind === 'audio' ? '音频' : '图片';
}

/** A library asset as a node centred on a world point. */
export function assetNode(asset: NativeAsset, url: string, center: Point): NativeNode {
  const type = assetNodeKind(asset);
  const { width, height, label } = metaFor(type);
  return {
    id: newId(),
    type,
    title: asset.name || `素材 · ${label}`,
    position: { x: center.x - width / 2, y: center.y - height / 2 },
    width,
    height,
    metadata: { url, content: asset.name, status: 'success' },
  };
}

/** Assets whose names contain the search text, any case, in the order listed. */
export function filterAssets(assets: readonly NativeAsset[], search: string): NativeAsset[] {
  const wanted = search.trim().toLowerCase();
  return assets.filter((asset) => (asset.name ?? '').toLowerCase().includes(wanted));
}

/** A panorama imported into its node. */
export function panoramaImport(name: string, url: string, size: PixelSize): { title: string; metadata: MetadataPatch } {
  return {
    title: name,
    metadata: { url, content: name, status: 'success', error: undefined, ...PANORAMA_FIELDS, naturalWidth: size.width, naturalHeight: size.height },
  };
}

/** A node's media replaced by a file; a picture's size is kept, anything else loses it. */
export function mediaReplacement(node: NativeNode, name: string, url: string, size?: PixelSize): { title: string; metadata: MetadataPatch } {
  const panorama = node.type === 'panorama';
  return {
    title: name,
    metadata: {
      url,
      content: name,
      status: 'success',
      error: undefined,
      ratio: panorama ? '2:1' : node.metadata.ratio,
      panoramaProjection: panorama ? 'equirectangular' : undefined,
      naturalWidth: size?.width,
      naturalHeight: size?.height,
    },
  };
}

/** The node back to its placeholder; the file stays in the library. */
export const CLEARED_MEDIA: MetadataPatch = {
  url: undefined,
  error: undefined,
  naturalWidth: undefined,
  naturalHeight: undefined,
  durationMs: undefined,
  status: 'idle',
};

/** The file name a download suggests. */
export const downloadName = (node: NativeNode) => node.title || 'canvas-media';
