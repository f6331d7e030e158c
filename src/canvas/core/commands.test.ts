import { describe, expect, test } from 'vitest';
import { arrangeFlow } from './arrange';
import { copySelection, createGroup, deleteSelection, duplicateNode, nudge, paste } from './commands';
import { byId, content, edge, node } from './test/fixtures';

describe('copy and paste', () => {
  test('pasting twice lands 44 and 88 units on, one more “ · 副本” each time', () => {
    const doc = content([node('a', 10, 20, { title: '镜头' })]);
    const first = paste(doc, copySelection(doc, new Set(['a']))!)!;
    const second = paste(first.content, first.clipboard)!;
    const copies = second.content.nodes.slice(1);
    expect(copies.map((n) => [n.title, n.position])).toEqual([
      ['镜头 · 副本', { x: 54, y: 64 }],
      ['镜头 · 副本 · 副本', { x: 98, y: 108 }],
    ]);
    expect(second.selection).toEqual([copies[1].id]);
  });

  test('a member copied without its group belongs to no group; with it, joins the copied group', () => {
    const doc = content(
      [node('g', 0, 0, { type: 'group' }), node('m', 50, 50, { metadata: { groupId: 'g' } }), node('x', 900, 0)],
      [edge('m', 'x'), edge('g', 'm')],
    );
    const alone = paste(doc, copySelection(doc, new Set(['m']))!)!;
    expect(alone.content.nodes.at(-1)!.metadata).not.toHaveProperty('groupId');
    const both = paste(doc, copySelection(doc, new Set(['g', 'm', 'x']))!)!;
    const [groupCopy, memberCopy, otherCopy] = both.content.nodes.slice(3);
    expect(memberCopy.metadata.groupId).toBe(groupCopy.id);
    expect(both.content.connections.slice(2)).toEqual([
      expect.objectContaining({ fromNodeId: memberCopy.id, toNodeId: otherCopy.id }),
      expect.objectContaining({ fromNodeId: groupCopy.id, toNodeId: memberCopy.id }),
    ]);
  });
});

describe('duplicating one node', () => {
  const doc = content(
    [node('g', 0, 0, { type: 'group' }), node('m1', 50, 50, { metadata: { groupId: 'g' } }), node('m2', 400, 50, { metadata: { groupId: 'g' } }), node('out', 900, 0)],
    [edge('m1', 'm2'), edge('m2', 'out')],
  );

  test('a group is copied with its members and the connections among them, 44 units on', () => {
    const { content: next, selection } = duplicateNode(doc, 'g')!;
    const copies = next.nodes.slice(4);
    expect(copies.map((n) => [n.type, n.position.x, n.metadata.groupId])).toEqual([
      ['group', 44, undefined],
      ['text', 94, copies[0].id],
      ['text', 444, copies[0].id],
    ]);
    expect(selection).toEqual(copies.map((n) => n.id));
    expect(next.connections.slice(2)).toEqual([expect.objectContaining({ fromNodeId: copies[1].id, toNodeId: copies[2].id })]);
  });

  test('a member’s copy joins the same group 36 units on, without connections', () => {
    const { content: next } = duplicateNode(doc, 'm2')!;
    expect(next.nodes.at(-1)).toMatchObject({ title: 'm2 · 副本', position: { x: 436, y: 86 }, metadata: { groupId: 'g' } });
    expect(next.connections).toHaveLength(2);
  });
});

test('deleting a group keeps its members in place without a group and drops the connections of deleted nodes', () => {
  const doc = content([node('g', 0, 0, { type: 'group' }), node('m', 50, 50, { metadata: { groupId: 'g' } }), node('x', 0, 0)], [edge('m', 'x', 'mx'), edge('x', 'm', 'xm')]);
  const { content: next } = deleteSelection(doc, new Set(['g']), 'xm')!;
  expect(next.nodes.map((n) => n.id)).toEqual(['m', 'x']);
  expect(byId(next, 'm')).toMatchObject({ position: { x: 50, y: 50 }, metadata: {} });
  expect(byId(next, 'm').metadata).not.toHaveProperty('groupId');
  expect(next.connections.map((c) => c.id)).toEqual(['mx']);
  expect(deleteSelection(doc, new Set(), undefined)).toBeUndefined();
});

test('a group of two nodes is framed with room for the head and goes to the front', () => {
  const doc = content([node('a', 0, 0), node('b', 400, 0), node('old', 0, 0, { type: 'group' })]);
  const { content: next, selection } = createGroup(doc, new Set(['a', 'b', 'old']))!;
  expect(next.nodes[0]).toMatchObject({ type: 'group', title: '镜头分组', position: { x: -42, y: -80 }, width: 824, height: 362, metadata: { content: '' } });
  expect(next.nodes.filter((n) => n.metadata.groupId === next.nodes[0].id).map((n) => n.id)).toEqual(['a', 'b']);
  expect(selection).toEqual([next.nodes[0].id]);
  expect(createGroup(doc, new Set(['old']))).toBeUndefined();
});

test('nudging a group moves its members along and keeps membership', () => {
  const doc = content([node('g', 0, 0, { type: 'group' }), node('m', 50, 50, { metadata: { groupId: 'g' } }), node('x', 0, 0)]);
  const { content: next } = nudge(doc, new Set(['g']), 10, 0)!;
  expect(next.nodes.map((n) => n.position.x)).toEqual([10, 60, 0]);
  expect(byId(next, 'x')).toBe(doc.nodes[2]);
});

describe('arranging the flow', () => {
  test('a chain goes into columns one widest node + 180 apart, all at the base y', () => {
    const doc = content(
      [node('c', 900, 300), node('a', 100, 50, { width: 420 }), node('b', 0, 500)],
      [edge('a', 'b'), edge('b', 'c')],
    );
    const { content: next } = arrangeFlow(doc, new Set())!;
    expect(['a', 'b', 'c'].map((id) => byId(next, id).position)).toEqual([
      { x: 0, y: 50 },
      { x: 600, y: 50 },
      { x: 1200, y: 50 },
    ]);
  });

  test('unconnected nodes share column 0, sorted by y, each below the previous plus 72', () => {
    const doc = content([node('low', 0, 400), node('high', 30, 0)]);
    const { content: next } = arrangeFlow(doc, new Set(['low']))!;
    expect(byId(next, 'high').position).toEqual({ x: 0, y: 0 });
    expect(byId(next, 'low').position).toEqual({ x: 0, y: 312 });
  });

  test('a stored cycle gets columns after the deepest level, and groups are refitted', () => {
    const doc = content(
      [node('g', 0, 0, { type: 'group' }), node('s', 0, 0, { metadata: { groupId: 'g' } }), node('p', 0, 0), node('q', 0, 0)],
      [edge('p', 'q'), edge('q', 'p')],
    );
    const { content: next, selection } = arrangeFlow(doc, new Set())!;
    expect(['s', 'p', 'q'].map((id) => byId(next, id).position.x)).toEqual([0, 520, 1040]);
    expect(byId(next, 'g')).toMatchObject({ position: { x: -42, y: -80 }, width: 424, height: 362 });
    expect(selection).toEqual(['s', 'p', 'q']);
  });

  test('fewer than two candidates do nothing', () => {
    expect(arrangeFlow(content([node('a', 0, 0), node('g', 0, 0, { type: 'group' })]), new Set())).toBeUndefined();
  });
});
