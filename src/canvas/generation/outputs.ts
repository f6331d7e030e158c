// Where the results of AI work land on the canvas. Connections made here
// always join a fresh node, so they are added without the connection rule.
import { metaFor } from '../core/catalog';
import type { Edit } from '../core/commands';
import { newId } from '../core/ids';
import type { CanvasContent, NativeConnection, NativeNode } from '../core/types';

export type OutputMode = 'image' | 'video';

const GAP_TO_OUTPUTS = 150;
const GAP_BETWEEN_OUTPUTS = 28;
const GAP_TO_CONFIG = 90;

export const DEFAULT_RATIO = '16:9';

/** The mode a config generates in; anything but "video" reads as images. */
export const modeOf = (config: NativeNode): OutputMode => (config.metadata.generationMode === 'video' ? 'video' : 'image');

/** How many results one run asks for: 1..4, 1 when unset or not a number. */
export function batchCountOf(config: NativeNode): number {
  const count = config.metadata.batchCount;
  if (typeof count !== 'number' || !Number.isFinite(count)) return 1;
  return Math.min(4, Math.max(1, Math.round(count)));
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/**
 * One media node per URL, stacked to the right of the config as it stood when
 * the run started.
 */
export function outputNodes(config: NativeNode, urls: readonly string[], prompt: string): NativeNode[] {
  const mode = modeOf(config);
  const { width, height } = metaFor(mode);
  const label = mode === 'video' ? 'AI 视频' : 'AI 图片';
  const x = config.position.x + config.width + GAP_TO_OUTPUTS;
  return urls.map((url, index) => ({
    id: newId(),
    type: mode,
    title: `${label} ${twoDigits(index + 1)}`,
    position: { x, y: config.position.y + index * (height + GAP_BETWEEN_OUTPUTS) },
    width,
    height,
    metadata: {
      url,
      content: prompt,
      status: 'success',
      ...(config.metadata.model ? { model: config.metadata.model } : {}),
      ratio: config.metadata.ratio || DEFAULT_RATIO,
    },
  }));
}

/** New nodes added at the end, each connected from the source, and selected. */
export function addConnectedFrom(content: CanvasContent, sourceId: string, added: readonly NativeNode[]): Edit {
  const connections: NativeConnection[] = added.map((node) => ({ id: newId(), fromNodeId: sourceId, toNodeId: node.id }));
  return {
    content: { ...content, nodes: [...content.nodes, ...added], connections: [...content.connections, ...connections] },
    selection: added.map((node) => node.id),
  };
}

/** The text node a rewrite makes: beside its source, of the same size. */
export function rewriteResultNode(source: NativeNode, text: string): NativeNode {
  return {
    id: newId(),
    type: 'text',
    title: 'AI 改写结果',
    position: { x: source.position.x + source.width + GAP_TO_OUTPUTS, y: source.position.y },
    width: source.width,
    height: source.height,
    metadata: { content: text, status: 'success' },
  };
}

/** The config a text node is turned into, set to generate one image from the text. */
export function configFromTextNode(text: NativeNode, imageModel: string): NativeNode {
  const { width, height } = metaFor('config');
  return {
    id: newId(),
    type: 'config',
    title: '由文本生成的配置',
    position: { x: text.position.x + text.width + GAP_TO_CONFIG, y: text.position.y },
    width,
    height,
    metadata: {
      content: text.metadata.content ?? '',
      generationMode: 'image',
      ...(imageModel ? { model: imageModel } : {}),
      ratio: DEFAULT_RATIO,
      batchCount: 1,
      status: 'idle',
    },
  };
}
