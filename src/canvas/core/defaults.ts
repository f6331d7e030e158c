import { metaFor } from './catalog';
import { newId } from './ids';
import type { CanvasContent, NativeNode, NativeNodeKind, NodeMetadata, Point } from './types';

const EDIT_HINT = '在右侧属性栏编辑内容。';

/** What a node made from the catalog starts with, beyond the kind's size. */
function kindDefaults(kind: NativeNodeKind, imageModel: string): { title: string; metadata: NodeMetadata } {
  const label = metaFor(kind).label;
  switch (kind) {
    case 'panorama':
      return {
        title: `新${label}节点`,
        metadata: { content: '描述完整的 360° 场景环境', ratio: '2:1', panoramaProjection: 'equirectangular' },
      };
    case 'config':
      return {
        title: 'AI 生成配置',
        metadata: { content: '电影级漫剧分镜，清晰角色动作与场景层次', ratio: '16:9', ...(imageModel ? { model: imageModel } : {}) },
      };
    case 'director':
      return {
        title: '3D 导演台',
        metadata: {
          content: '连接全景图作为环境，打开导演台布置角色与机位。',
          ratio: '16:9',
          directorProject: { actors: [], cameras: [], showGrid: true },
        },
      };
    default:
      return { title: `新${label}节点`, metadata: { content: EDIT_HINT, ratio: '16:9' } };
  }
}

/** A node of the given kind, centred on a world point, as the create menu and the tool dock make it. */
export function catalogNode(kind: NativeNodeKind, center: Point, imageModel: string, id = newId()): NativeNode {
  const { width, height } = metaFor(kind);
  const { title, metadata } = kindDefaults(kind, imageModel);
  return {
    id,
    type: kind,
    title,
    position: { x: center.x - width / 2, y: center.y - height / 2 },
    width,
    height,
    metadata: { ...metadata, generationMode: 'image', batchCount: 1, status: 'idle' },
  };
}

const starterText = (id: string, title: string, x: number, y: number, width: number, height: number, content: string): NativeNode => ({
  id,
  type: 'text',
  title,
  position: { x, y },
  width,
  height,
  metadata: { content },
});

/** What a project that has never stored a canvas opens with. */
export function starterContent(): CanvasContent {
  return {
    nodes: [
      starterText('story-core', '故事核心', 80, 140, 300, 210, '一封来自十年前的信，让女主重新调查哥哥失踪的真相。'),
      starterText('lead-character', '角色设定 · 林夏', 500, 40, 280, 220, '冷静、敏锐，害怕再次被家人抛下。'),
      starterText('opening-shot', '分镜 · 01 雨夜旧邮局', 500, 380, 310, 230, '广角建立镜头，雨幕中邮局灯牌忽明忽暗，镜头缓慢推进。'),
    ],
    connections: [
      { id: 'core-character', fromNodeId: 'story-core', toNodeId: 'lead-character' },
      { id: 'core-shot', fromNodeId: 'story-core', toNodeId: 'opening-shot' },
    ],
    backgroundMode: 'dots',
  };
}
