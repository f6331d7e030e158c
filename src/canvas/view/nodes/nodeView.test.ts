import { describe, expect, test } from 'vitest';
import { movedBy, withMetadata } from '../../core/nodes';
import { node } from '../../core/test/fixtures';
import type { NativeNode } from '../../core/types';
import { steadyView, type NodeView } from './nodeView';

const viewOf = (shown: NativeNode | undefined): NodeView => ({
  node: shown,
  far: false,
  selected: true,
  related: false,
  target: false,
  dropTarget: false,
  moving: true,
  tools: false,
  renaming: false,
  busy: false,
  inputs: 0,
  outputs: 0,
  members: 0,
});

describe('a card keeps the node it rendered', () => {
  const rendered = node('a', 10, 20, { metadata: { content: '雨夜' } });

  test.each<[string, NativeNode, boolean]>([
    ['when the node only moved', movedBy(rendered, 40, -5), true],
    ['not when it moved and was renamed', { ...movedBy(rendered, 40, 0), title: '新名' }, false],
    ['not when its metadata changed', withMetadata(movedBy(rendered, 1, 1), { content: '晴天' }), false],
    ['not when it was resized', { ...rendered, width: 500 }, false],
    ['not when it is another node at the same place', node('b', 10, 20, { metadata: rendered.metadata }), false],
  ])('%s', (_, next, kept) => {
    expect(steadyView(viewOf(next), rendered).node).toBe(kept ? rendered : next);
  });

  test('a card that has rendered nothing yet, or whose node is gone, takes the view as it is', () => {
    const view = viewOf(rendered);
    expect(steadyView(view, undefined)).toBe(view);
    const gone = viewOf(undefined);
    expect(steadyView(gone, rendered)).toBe(gone);
  });
});
