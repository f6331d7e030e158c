import { describe, expect, test } from 'vitest';
import { deleteNode, moveNodes } from '../core/commands';
import { content, node } from '../core/test/fixtures';
import { nodeIndex } from './derived';

describe('finding nodes by id', () => {
  const start = content([node('a', 0, 0), node('b', 400, 0), node('c', 800, 0)]);

  test('follows each new list, whether its nodes moved, left or changed order', () => {
    const moved = moveNodes(start, new Map([['b', { x: 450, y: 20 }]])).nodes;
    const removed = deleteNode(start, 'a')!.content.nodes;
    const reordered = [...start.nodes].reverse();
    for (const nodes of [start.nodes, moved, removed, reordered, start.nodes]) {
      const index = nodeIndex(nodes);
      for (const item of nodes) expect(index.get(item.id)).toBe(item);
      expect(index.get('missing')).toBeUndefined();
    }
    expect(nodeIndex(moved).get('b')?.position).toEqual({ x: 450, y: 20 });
    expect(nodeIndex(removed).get('a')).toBeUndefined();
  });
});
