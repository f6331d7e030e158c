// Texts a node card shows that are derived from the document.
import type { NativeConnection, NativeNode } from './types';

export function configSummary(node: NativeNode, upstreamCount: number): string {
  const { generationMode, ratio, model, batchCount } = node.metadata;
  const parts = [generationMode === 'video' ? '视频' : '图片', ratio || '16:9', model || '默认模型', `${batchCount ?? 1} 个结果`];
  const summary = parts.join(' · ');
  return upstreamCount > 0 ? `${summary} · ${upstreamCount} 个上游输入` : summary;
}

export function groupSummary(memberCount: number, inputs: number, outputs: number): string {
  return memberCount > 0 ? `${memberCount} 个节点 · ${inputs} 个输入 · ${outputs} 个输出` : '拖入节点或框选后创建分组';
}

export interface StatusBadge {
  text: string;
  tooltip: string;
  failed: boolean;
}

/** The badge at a card's top right, shown while the node works or has failed. */
export function statusBadge(node: NativeNode): StatusBadge | undefined {
  const { status, error, runCount } = node.metadata;
  if (status !== 'loading' && !error) return undefined;
  const runs = runCount && runCount > 0 ? ` · ${runCount} 次` : '';
  return error ? { text: `失败${runs}`, tooltip: error, failed: true } : { text: `处理中${runs}`, tooltip: '正在处理', failed: false };
}

/** The inspector's status line. */
export function statusLine(node: NativeNode): { text: string; failed: boolean } {
  const { status, error } = node.metadata;
  const failed = status === 'error';
  if (error) return { text: error, failed };
  if (status === 'loading') return { text: '状态：处理中', failed };
  if (status === 'success') return { text: '状态：已完成', failed };
  return { text: '状态：待运行', failed };
}

export interface Related {
  nodes: ReadonlySet<string>;
  connections: ReadonlySet<string>;
}

export const nothingRelated: Related = { nodes: new Set(), connections: new Set() };

/** The active node, every node joined to it and the connections joining them. */
export function relatedTo(activeId: string | undefined, connections: readonly NativeConnection[]): Related {
  if (!activeId) return nothingRelated;
  const nodes = new Set([activeId]);
  const joined = new Set<string>();
  for (const connection of connections) {
    if (connection.fromNodeId === activeId) nodes.add(connection.toNodeId);
    else if (connection.toNodeId === activeId) nodes.add(connection.fromNodeId);
    else continue;
    joined.add(connection.id);
  }
  return { nodes, connections: joined };
}
