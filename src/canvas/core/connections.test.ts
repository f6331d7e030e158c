import { describe, expect, test } from 'vitest';
import { reverseConnection } from './commands';
import { connectionLabel, connectionRefusal, connectionTargetAt, nodeAt, REFUSALS, wouldCreateCycle } from './connections';
import { content, edge, node } from './test/fixtures';
import type { NativeNodeKind } from './types';

const text = node('text', 0, 0);
const otherText = node('text2', 500, 0);
const config = node('config', 0, 0, { type: 'config' });
const config2 = node('config2', 500, 0, { type: 'config' });
const group = node('group', 0, 0, { type: 'group' });

describe('the connection rule', () => {
  test.each([
    ['itself', text, text, [], REFUSALS.self],
    ['a group as source', group, text, [], REFUSALS.group],
    ['a group as target', text, group, [], REFUSALS.group],
    ['config to config', config, config2, [], REFUSALS.configs],
    ['text to config', text, config, [], undefined],
    ['config to text', config, text, [], undefined],
    ['a second connection for the same pair', text, otherText, [edge('text', 'text2')], REFUSALS.duplicate],
    ['the reverse of an existing pair', otherText, text, [edge('text', 'text2')], REFUSALS.cycle],
  ])('%s', (_, source, target, connections, refusal) => {
    expect(connectionRefusal(source, target, connections)).toBe(refusal);
  });

  test.each([
    ['a → b, b → c: c → a', 'c', 'a', [edge('a', 'b'), edge('b', 'c')], true],
    ['a → b, b → c: a → c', 'a', 'c', [edge('a', 'b'), edge('b', 'c')], false],
    ['a self-connection', 'a', 'a', [], true],
    ['a stored cycle elsewhere does not loop forever', 'x', 'a', [edge('a', 'b'), edge('b', 'a')], false],
  ])('cycle test: %s', (_, from, to, connections, cycle) => {
    expect(wouldCreateCycle(from, to, connections)).toBe(cycle);
  });
});

test.each([
  ['config', 'image', '生成配置 → 素材输出'],
  ['config', 'panorama', '生成配置 → 素材输出'],
  ['image', 'director', '素材 → 导演台参考'],
  ['director', 'image', '导演台 → 镜头输出'],
  ['director', 'panorama', '工作流引用'],
  ['text', 'config', '文本提示 → 生成配置'],
  ['audio', 'text', '素材 → 文本参考'],
  ['config', 'text', '工作流引用'],
])('the label of %s → %s is %s', (source, target, label) => {
  expect(connectionLabel(source as NativeNodeKind, target as NativeNodeKind)).toBe(label);
});

describe('the drop target of a connection drag', () => {
  const origin = node('origin', -1000, 0);
  const target = node('target', 0, 0); // 340 × 240
  const nodes = [origin, target];
  const drag = { originId: 'origin', side: 'source' as const };

  test.each([
    ['20 px above the top edge at zoom 1', 1, { x: 170, y: -20 }, 'target'],
    ['30 px above it, over empty space', 1, { x: 170, y: -30 }, undefined],
    ['20 px above it at zoom 0.5 (40 units)', 0.5, { x: 170, y: -40 }, 'target'],
    ['within the 48-unit handle radius at zoom 0.5', 0.5, { x: -47, y: 120 }, 'target'],
    ['440 units out at zoom 0.01 (s = 0.05)', 0.01, { x: 170, y: -440 }, 'target'],
    ['450 units out at zoom 0.01', 0.01, { x: 170, y: -450 }, undefined],
  ])('%s', (_, zoom, point, expected) => {
    expect(connectionTargetAt(nodes, [], drag, point, zoom)?.id).toBe(expected);
  });

  test('a refused node is passed over for an allowed one lower down; groups are never targets', () => {
    const below = node('below', 0, 0);
    const above = node('above', 0, 0);
    const frame = node('frame', -100, -100, { type: 'group', width: 800, height: 800 });
    const list = [frame, origin, below, above];
    expect(connectionTargetAt(list, [edge('origin', 'above')], drag, { x: 50, y: 50 }, 1)?.id).toBe('below');
    expect(connectionTargetAt(list, [], drag, { x: 600, y: 600 }, 1)).toBeUndefined();
  });

  test('a drag from an input connects the found node into the origin, so the cycle rule looks that way', () => {
    const connections = [edge('origin', 'target')];
    expect(connectionTargetAt(nodes, connections, { originId: 'origin', side: 'target' }, { x: 170, y: 100 }, 1)).toBeUndefined();
    expect(connectionTargetAt(nodes, [], { originId: 'origin', side: 'target' }, { x: 170, y: 100 }, 1)?.id).toBe('target');
  });
});

test('nodeAt finds the topmost node, groups included, edges inclusive', () => {
  const nodes = [node('frame', 0, 0, { type: 'group', width: 1000, height: 1000 }), node('a', 100, 100), node('b', 200, 200)];
  expect(nodeAt(nodes, { x: 250, y: 250 })?.id).toBe('b');
  expect(nodeAt(nodes, { x: 1000, y: 1000 })?.id).toBe('frame');
  expect(nodeAt(nodes, { x: 1001, y: 0 })).toBeUndefined();
});

describe('reversing a connection', () => {
  test('is refused when it would close a cycle', () => {
    const doc = content([node('a', 0, 0), node('b', 0, 0), node('c', 0, 0)], [edge('a', 'b', 'ab'), edge('a', 'c'), edge('c', 'b')]);
    expect(reverseConnection(doc, 'ab')).toBeUndefined();
  });

  test('swaps the ends and keeps the id', () => {
    const doc = content([node('a', 0, 0), node('b', 0, 0), node('c', 0, 0)], [edge('a', 'b', 'ab'), edge('b', 'c')]);
    expect(reverseConnection(doc, 'ab')!.content.connections[0]).toEqual({ id: 'ab', fromNodeId: 'b', toNodeId: 'a' });
  });
});
