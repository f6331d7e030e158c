// How files and library assets reach the canvas. Every file is stored in the
// project's library first; nodes hold only the address the service gives back.
import { hasMedia, isMediaKind } from '../core/catalog';
import { patchNode } from '../core/commands';
import type { NativeAsset, NativeNode, Point } from '../core/types';
import type { Editor } from '../state/editor';
import { userMessage } from '../../util/failureText';
import type { UploadRequest } from './assetService';
import {
  assetNode,
  CLEARED_MEDIA,
  downloadName,
  fileNode,
  isTwoToOne,
  mediaReplacement,
  panoramaImport,
  uploadKindOf,
  type PixelSize,
} from './rules';
import type { UploadTracker } from './uploadProgress';

export const NO_IMAGE_SIZE = '无法读取图片尺寸';

export interface MediaDeps {
  editor: Editor;
  projectId(): string;
  uploadAsset(request: UploadRequest, onProgress: (fraction: number) => void): Promise<string>;
  resolveUrl(url: string): string;
  /** The pixel size of a picture file; throws when it cannot be decoded. */
  imageSize(file: Blob): Promise<PixelSize>;
  /** The world point new media lands on when nothing says where. */
  defaultAssetPoint(): Point;
  confirm(message: string): boolean;
  alert(message: string): void;
  download(url: string, fileName: string): void;
  tracker: UploadTracker;
}

export function createMediaImports(deps: MediaDeps) {
  const { editor, tracker } = deps;
  const state = () => editor.store.getState();
  const find = (id: string) => state().content.nodes.find((node) => node.id === id);

  async function sizeOf(file: Blob): Promise<PixelSize> {
    try {
      return await deps.imageSize(file);
    } catch {
      throw new Error(NO_IMAGE_SIZE);
    }
  }

  /** Uploads one file while the canvas shows how far it has come. */
  async function upload(request: UploadRequest, place: { nodeId?: string; at?: NativeNode }): Promise<string> {
    const shown = tracker.start({
      name: request.name,
      nodeId: place.nodeId,
      rect: place.at && { ...place.at.position, width: place.at.width, height: place.at.height },
    });
    try {
      return deps.resolveUrl(await deps.uploadAsset(request, shown.progress));
    } finally {
      shown.done();
    }
  }

  /** Files in their order, one upload after the other; the nodes come all at once at the end. */
  async function uploadFiles(files: readonly File[], point?: Point): Promise<void> {
    const projectId = deps.projectId();
    if (!projectId || files.length === 0) return;
    editor.perform({ content: state().content });
    const origin = point ?? deps.defaultAssetPoint();
    const prepared: NativeNode[] = [];
    try {
      for (const [index, file] of files.entries()) {
        const kind = uploadKindOf(file.type);
        if (!kind) continue;
        const size = kind === 'image' ? await sizeOf(file) : undefined;
        const panorama = !!size && isTwoToOne(size) && deps.confirm(`检测到 ${file.name} 是 2:1 图片，是否作为全景环境导入？`);
        const nodeKind = panorama ? 'panorama' : kind;
        // Shown where the node will appear, with the size it will have.
        const placeholder = fileNode(nodeKind, file.name, '', origin, index);
        const url = await upload({ projectId, kind, name: file.name, file }, { at: placeholder });
        prepared.push(fileNode(nodeKind, file.name, url, origin, index, size));
      }
    } catch (error) {
      // The files stored so far stay in the library; the canvas stays as it was.
      deps.alert(`素材上传失败：${userMessage(error)}`);
      return;
    }
    if (prepared.length === 0) return;
    const content = state().content;
    editor.store.setState({
      content: { ...content, nodes: [...content.nodes, ...prepared] },
      selection: new Set(prepared.map((node) => node.id)),
      selectedConnection: undefined,
    });
  }

  async function uploadPanorama(nodeId: string, file: File | undefined): Promise<void> {
    const projectId = deps.projectId();
    if (!projectId || !file || !file.type.startsWith('image/')) return;
    try {
      const size = await sizeOf(file);
      if (!isTwoToOne(size)) throw new Error(`全景图必须是 2:1 比例，当前为 ${size.width}:${size.height}`);
      const url = await upload({ projectId, kind: 'image', name: file.name, file }, { nodeId });
      const { title, metadata } = panoramaImport(file.name, url, size);
      editor.perform({ content: patchNode(state().content, nodeId, { title }, metadata) });
    } catch (error) {
      deps.alert(`全景图导入失败：${userMessage(error)}`);
    }
  }

  async function replaceSelectedMedia(nodeId: string, file: File | undefined): Promise<void> {
    const projectId = deps.projectId();
    const node = find(nodeId);
    if (!projectId || !file || !node || !isMediaKind(node.type)) return;
    try {
      const size = file.type.startsWith('image/') ? await sizeOf(file) : undefined;
      const panorama = node.type === 'panorama';
      if (panorama && (!size || !isTwoToOne(size))) throw new Error('全景图必须是 2:1 比例');
      const kind = panorama ? 'image' : (node.type as 'image' | 'video' | 'audio');
      const url = await upload({ projectId, kind, name: file.name, file }, { nodeId });
      // The node as it is now: its fields may have changed during the upload.
      const current = find(nodeId) ?? node;
      const { title, metadata } = mediaReplacement(current, file.name, url, size);
      editor.perform({ content: patchNode(state().content, nodeId, { title }, metadata) });
    } catch (error) {
      deps.alert(`素材替换失败：${userMessage(error)}`);
    }
  }

  function clearMedia(nodeId: string): void {
    const node = find(nodeId);
    if (!node || !hasMedia(node)) return;
    editor.perform({ content: patchNode(state().content, nodeId, {}, CLEARED_MEDIA) });
  }

  function downloadNodeMedia(nodeId: string): void {
    const node = find(nodeId);
    if (node && hasMedia(node)) deps.download(node.metadata.url!, downloadName(node));
  }

  function addAssetNode(asset: NativeAsset, point?: Point): void {
    const node = assetNode(asset, deps.resolveUrl(asset.url), point ?? deps.defaultAssetPoint());
    editor.perform({ content: { ...state().content, nodes: [...state().content.nodes, node] }, selection: [node.id] });
  }

  return { uploadFiles, uploadPanorama, replaceSelectedMedia, clearMedia, downloadNodeMedia, addAssetNode };
}

export type MediaImports = ReturnType<typeof createMediaImports>;
