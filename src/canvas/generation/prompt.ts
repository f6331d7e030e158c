// How a node and the nodes connected into it become one prompt text.
import { hasMedia } from '../core/catalog';
import type { CanvasContent, NativeNode } from '../core/types';

/** Put in front of every panorama prompt so that the model draws a full 2:1 sphere. */
export const PANORAMA_PROMPT =
  '最终图像必须是完整的等距柱状投影球形全景图，宽高比严格为2:1；水平覆盖360度、垂直覆盖180度，地平线位于画面垂直中心，左右边缘自然无缝衔接。观看者位于场景中心，画面必须包含完整天空或天花板、地面或地板和四周环境。不要普通横幅、鱼眼圆形边框、分屏拼贴、文字、水印、相机、摄影师或明显接缝。';

export const REWRITE_PROMPT =
  '请在保留原意的基础上，改写并提升以下内容。保持中文表达，补足画面感、人物动作和叙事连贯性，不要解释过程，只输出改写后的正文：';

export const REWRITE_SYSTEM = '你是专业的漫剧编剧和分镜策划。';

function referenceLine(source: NativeNode): string {
  const text = source.metadata.content || (hasMedia(source) ? '已连接媒体素材' : '');
  return `${source.title}: ${text}`.trim();
}

/**
 * The node's own text followed by one reference line per directly connected
 * source, in connection order. Media reach the model only as their nodes' text.
 */
export function buildNodePrompt(content: CanvasContent, node: NativeNode): string {
  const byId = new Map(content.nodes.map((candidate) => [candidate.id, candidate]));
  const lines: string[] = [];
  for (const connection of content.connections) {
    if (connection.toNodeId !== node.id) continue;
    const source = byId.get(connection.fromNodeId);
    if (source) lines.push(referenceLine(source));
  }
  const parts = [(node.metadata.content ?? '').trim()];
  if (lines.length > 0) parts.push(`上游节点参考：\n${lines.join('\n')}`);
  return parts.filter(Boolean).join('\n\n');
}

/**
 * What an in-place generation of a media node sends (empty when the node has
 * nothing to say); a panorama is told to draw a full sphere.
 */
export function directPrompt(content: CanvasContent, node: NativeNode): string {
  const prompt = buildNodePrompt(content, node);
  if (!prompt || node.type !== 'panorama') return prompt;
  return `${PANORAMA_PROMPT}\n\n用户场景描述：${prompt}`;
}

export const rewritePrompt = (source: string) => `${REWRITE_PROMPT}\n\n${source}`;
