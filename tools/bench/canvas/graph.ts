// A large, deterministic storyboard: 5,000 nodes of mixed kinds (20 of them
// groups framing members) and 5,000 connections, all flowing forward.
import { nodeCatalog } from '../../../src/canvas/core/catalog';
import { groupFrame } from '../../../src/canvas/core/groups';
import type { CanvasDocument, NativeConnection, NativeNode, NativeNodeKind } from '../../../src/canvas/core/types';

export const NODE_COUNT = 5000;
export const GROUP_COUNT = 20;
export const CONNECTION_COUNT = 5000;
const COLUMNS = 70;
const CELL = { width: 460, height: 320 };
const KINDS: NativeNodeKind[] = ['text', 'text', 'text', 'image', 'config', 'video', 'audio', 'panorama', 'director'];
const TINY_PICTURE =
  'data:image/svg+xml;utf8,' +
  encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"><rect width="16" height="9" fill="#35524a"/><circle cx="11" cy="3" r="2" fill="#d8ff63"/></svg>');

/** A small linear congruential generator, so that every run draws the same graph. */
function random(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1664525 + 1013904223) % 4294967296;
    return state / 4294967296;
  };
}

export function generateGraph(): CanvasDocument {
  const next = random(7);
  const plain: NativeNode[] = [];
  for (let index = 0; index < NODE_COUNT - GROUP_COUNT; index += 1) {
    const type = KINDS[index % KINDS.length];
    const meta = nodeCatalog.find((row) => row.kind === type)!;
    const column = index % COLUMNS;
    const row = Math.floor(index / COLUMNS);
    plain.push({
      id: `n${index}`,
      type,
      title: `分镜 ${String(index + 1).padStart(4, '0')} · ${meta.label}`,
      position: { x: column * CELL.width, y: row * CELL.height },
      width: meta.width,
      height: meta.height,
      metadata: {
        content: `第 ${row + 1} 场，第 ${column + 1} 个镜头：雨夜旧邮局，林夏推门而入，灯牌忽明忽暗。`,
        url: type === 'image' && index % 2 === 0 ? TINY_PICTURE : '',
        status: 'idle',
        runCount: 0,
        generationMode: 'image',
        ratio: '16:9',
        batchCount: 1,
        freeResize: false,
      },
    });
  }
  // Each group frames a 3 × 3 block of nodes somewhere on the plane.
  const groups: NativeNode[] = [];
  for (let g = 0; g < GROUP_COUNT; g += 1) {
    const top = 2 + Math.floor(next() * 60);
    const left = 2 + Math.floor(next() * (COLUMNS - 6));
    const id = `g${g}`;
    const members: NativeNode[] = [];
    for (let dy = 0; dy < 3; dy += 1) {
      for (let dx = 0; dx < 3; dx += 1) {
        const index = (top + dy) * COLUMNS + left + dx;
        plain[index] = { ...plain[index], metadata: { ...plain[index].metadata, groupId: id } };
        members.push(plain[index]);
      }
    }
    const frame = groupFrame(members);
    groups.push({
      id,
      type: 'group',
      title: `镜头分组 ${g + 1}`,
      position: { x: frame.x, y: frame.y },
      width: frame.width,
      height: frame.height,
      metadata: { content: '', status: 'idle', runCount: 0, generationMode: 'image', ratio: '16:9', batchCount: 1, freeResize: false },
    });
  }
  const edges: NativeConnection[] = [];
  // Along each row, then forward links between rows until the count is reached.
  for (let index = 0; index + 1 < plain.length && edges.length < CONNECTION_COUNT * 0.8; index += 1) {
    if ((index + 1) % COLUMNS === 0) continue;
    edges.push({ id: `e${edges.length}`, fromNodeId: plain[index].id, toNodeId: plain[index + 1].id });
  }
  while (edges.length < CONNECTION_COUNT) {
    const from = Math.floor(next() * (plain.length - COLUMNS));
    const to = from + COLUMNS + Math.floor(next() * 3);
    if (to < plain.length) edges.push({ id: `e${edges.length}`, fromNodeId: plain[from].id, toNodeId: plain[to].id });
  }
  return { nodes: [...groups, ...plain], edges, viewport: { x: 0, y: 0, zoom: 0.6 }, backgroundMode: 'dots' };
}
