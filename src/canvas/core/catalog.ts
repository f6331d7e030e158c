import type { NativeNode, NativeNodeKind } from './types';

export interface NodeKindMeta {
  kind: NativeNodeKind;
  label: string;
  description: string;
  color: string;
  width: number;
  height: number;
}

/** One row per kind; the order is also the order of the create menu and the tool dock. */
export const nodeCatalog: readonly NodeKindMeta[] = [
  { kind: 'text', label: '文本', description: '编写脚本、分镜与说明', color: '#d8ff63', width: 340, height: 240 },
  { kind: 'image', label: '图片', description: '导入或引用图片素材', color: '#74c9a5', width: 340, height: 240 },
  { kind: 'panorama', label: '全景图', description: '生成、导入和环视 2:1 全景环境', color: '#4dd4c6', width: 400, height: 240 },
  { kind: 'video', label: '视频', description: '导入视频镜头素材', color: '#ed8a58', width: 420, height: 236 },
  { kind: 'audio', label: '音频', description: '导入对白与环境音', color: '#c889df', width: 340, height: 120 },
  { kind: 'config', label: '配置', description: '设置 AI 图片或视频生成', color: '#8e9fe3', width: 340, height: 240 },
  { kind: 'director', label: '导演台', description: '3D 场景、角色、机位与镜头输出', color: '#f0b45e', width: 420, height: 260 },
  { kind: 'group', label: '分组', description: '在画布上组织一组节点', color: '#85858f', width: 760, height: 480 },
];

const byKind = new Map(nodeCatalog.map((meta) => [meta.kind, meta]));

export function isNodeKind(value: unknown): value is NativeNodeKind {
  return typeof value === 'string' && byKind.has(value as NativeNodeKind);
}

/** The row of a kind; an unknown kind reads as text. */
export function metaFor(kind: string): NodeKindMeta {
  return byKind.get(kind as NativeNodeKind) ?? nodeCatalog[0];
}

const MEDIA_KINDS: ReadonlySet<NativeNodeKind> = new Set(['image', 'panorama', 'video', 'audio']);

export function isMediaKind(kind: NativeNodeKind): boolean {
  return MEDIA_KINDS.has(kind);
}

export function hasMedia(node: NativeNode): boolean {
  return isMediaKind(node.type) && !!node.metadata.url;
}

/** The accent colour of a node: an older document's own colour, else its kind's. */
export function nodeColor(node: NativeNode): string {
  return node.metadata.color || metaFor(node.type).color;
}

export const isGroup = (node: NativeNode) => node.type === 'group';
