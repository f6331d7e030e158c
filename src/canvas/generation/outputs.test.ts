import { describe, expect, test } from 'vitest';
import { content, edge, node } from '../core/test/fixtures';
import { addConnectedFrom, batchCountOf, configFromTextNode, outputNodes, rewriteResultNode } from './outputs';

const config = (metadata = {}) => node('c', 100, 50, { type: 'config', width: 340, metadata });

describe('outputs of a config run', () => {
  test.each([
    ['image', config({ model: 'gpt-image-1', ratio: '1:1' }), 'AI 图片', 268, 340, 240, { model: 'gpt-image-1', ratio: '1:1' }],
    ['video', config({ generationMode: 'video' }), 'AI 视频', 264, 420, 236, { ratio: '16:9' }],
  ])('%s results stack to the right of the config', (kind, source, label, step, width, height, extra) => {
    const outputs = outputNodes(source, ['u1', 'u2', 'u3'], 'P');
    expect(outputs.map((n) => [n.type, n.title, n.position, n.width, n.height])).toEqual(
      [0, 1, 2].map((i) => [kind, `${label} 0${i + 1}`, { x: 590, y: 50 + i * step }, width, height]),
    );
    expect(outputs[1].metadata).toEqual({ url: 'u2', content: 'P', status: 'success', ...extra });
  });

  test.each([
    [undefined, 1],
    ['3', 1],
    [Number.NaN, 1],
    [0, 1],
    [3, 3],
    [9, 4],
  ])('batch count %s runs %i times', (batchCount, expected) => {
    expect(batchCountOf(config({ batchCount }))).toBe(expected);
  });

  test('outputs join the document connected from their source and selected', () => {
    const doc = content([config()], [edge('x', 'c')]);
    const outputs = outputNodes(config(), ['u1', 'u2'], '');
    const edit = addConnectedFrom(doc, 'c', outputs);
    expect(edit.content.nodes.slice(1)).toEqual(outputs);
    expect(edit.content.connections.slice(1).map((c) => [c.fromNodeId, c.toNodeId])).toEqual(outputs.map((o) => ['c', o.id]));
    expect(edit.selection).toEqual(outputs.map((o) => o.id));
  });
});

describe('nodes made from a text node', () => {
  const text = node('t', 10, 20, { width: 300, height: 200, metadata: { content: ' 原文 ' } });

  test('a rewrite result sits 150 units to the right, of the same size', () => {
    const result = rewriteResultNode(text, '新文');
    expect([result.type, result.title, result.position, result.width, result.height, result.metadata]).toEqual([
      'text',
      'AI 改写结果',
      { x: 460, y: 20 },
      300,
      200,
      { content: '新文', status: 'success' },
    ]);
  });

  test.each([
    ['gpt-image-1', { model: 'gpt-image-1' }],
    ['', {}],
  ])('a config from a text sits 90 units to the right and keeps the text as it stands (model %j)', (model, modelField) => {
    const made = configFromTextNode(text, model);
    expect([made.type, made.title, made.position, made.width, made.height]).toEqual(['config', '由文本生成的配置', { x: 400, y: 20 }, 340, 240]);
    expect(made.metadata).toEqual({ content: ' 原文 ', generationMode: 'image', ...modelField, ratio: '16:9', batchCount: 1, status: 'idle' });
  });
});
