import { beforeEach, describe, expect, test, vi } from 'vitest';
import { content, edge, node } from '../core/test/fixtures';
import type { CanvasContent } from '../core/types';
import { editorWith } from '../features/testEditor';
import type { GenerateResult } from '../../services/types';
import { PANORAMA_PROMPT } from './prompt';
import { createGenerationRuns, RESULTS_KEPT } from './runs';

interface Pending {
  resolve(result: GenerateResult): void;
  reject(error: Error): void;
}

function setup(doc: CanvasContent) {
  const editor = editorWith(doc);
  const calls: Pending[] = [];
  const deps = {
    editor,
    projectId: () => 'p1',
    settings: () => null,
    imageModel: () => 'gpt-image-1',
    generateMedia: vi.fn((..._args: unknown[]) => new Promise<GenerateResult>((resolve, reject) => calls.push({ resolve, reject }))),
    generateText: vi.fn((..._args: unknown[]) => new Promise<GenerateResult>((resolve, reject) => calls.push({ resolve, reject }))),
    alert: vi.fn(),
  };
  const runs = createGenerationRuns(deps);
  const state = () => editor.store.getState();
  const find = (id: string) => state().content.nodes.find((n) => n.id === id);
  /** Answers the oldest open call once it has been made. */
  async function answer(result: GenerateResult | Error) {
    await vi.waitFor(() => expect(calls.length).toBeGreaterThan(0));
    const call = calls.shift()!;
    if (result instanceof Error) call.reject(result);
    else call.resolve(result);
  }
  return { editor, deps, runs, state, find, answer };
}

const live = (url?: string): GenerateResult => ({ mode: 'live', ...(url ? { assetUrl: url } : {}) });

const configDoc = (batchCount: number) =>
  content(
    [
      node('c', 100, 50, { type: 'config', metadata: { content: '雨夜', batchCount, model: 'gpt-image-1', ratio: '1:1', runCount: 2 } }),
      node('t', 0, 0, { title: '故事', metadata: { content: '追逐' } }),
    ],
    [edge('t', 'c')],
  );

describe('a config run', () => {
  test('calls once per result in turn and places the results that came back', async () => {
    const { runs, deps, state, find, answer } = setup(configDoc(3));
    const run = runs.runGeneration('c');
    expect(state().busyNodeId).toBe('c');
    expect(find('c')!.metadata.status).toBe('loading');
    await answer(live('/media/1.png'));
    await answer(live());
    await answer(live('/media/3.png'));
    await run;

    expect(deps.generateMedia).toHaveBeenCalledTimes(3);
    expect(deps.generateMedia).toHaveBeenCalledWith(null, 'image', '雨夜\n\n上游节点参考：\n故事: 追逐', '1:1', 'p1', { model: 'gpt-image-1' });
    const outputs = state().content.nodes.slice(2);
    expect(outputs.map((n) => [n.title, n.position.y, n.metadata.url])).toEqual([
      ['AI 图片 01', 50, '/media/1.png'],
      ['AI 图片 02', 318, '/media/3.png'],
    ]);
    expect(state().content.connections.slice(1).map((c) => c.fromNodeId)).toEqual(['c', 'c']);
    expect([...state().selection]).toEqual(outputs.map((n) => n.id));
    expect(find('c')!.metadata).toMatchObject({ status: 'success', runCount: 3 });
    expect(state().busyNodeId).toBeUndefined();
    // The outputs are one undo step; the status the run wrote is none.
    expect(state().history.past).toHaveLength(1);
  });

  test('a failing call stops the run: no results, the message on the node, no dialog', async () => {
    const { runs, deps, state, find, answer } = setup(configDoc(3));
    const run = runs.runGeneration('c');
    await answer(live('/media/1.png'));
    await answer(new Error('模型不可用'));
    await run;
    expect(deps.generateMedia).toHaveBeenCalledTimes(2);
    expect(state().content.nodes).toHaveLength(2);
    expect(find('c')!.metadata).toMatchObject({ status: 'error', error: '模型不可用', runCount: 3 });
    expect(deps.alert).not.toHaveBeenCalled();
    expect(state().history.past).toHaveLength(0);
  });

  test('no media at all is a failure of its own', async () => {
    const { runs, find, answer } = setup(configDoc(1));
    const run = runs.runGeneration('c');
    await answer(live());
    await run;
    expect(find('c')!.metadata).toMatchObject({ status: 'error', error: '模型没有返回素材', runCount: 3 });
  });

  test('nothing else starts while a run is under way; edits go on and the answer lands in the edited document', async () => {
    const doc = configDoc(1);
    const { runs, editor, deps, state, answer } = setup(
      content([...doc.nodes, node('c2', 0, 900, { type: 'config' }), node('x', 0, 600, { type: 'image', metadata: { content: '猫' } })], [...doc.connections]),
    );
    const run = runs.runGeneration('c');
    await runs.runGeneration('c2');
    await runs.runDirectMediaGeneration('x');
    await runs.rewriteTextNode('t');
    expect(deps.generateMedia).toHaveBeenCalledTimes(1);
    expect(deps.generateText).not.toHaveBeenCalled();
    editor.deleteNode('c2');
    await answer(live('/media/1.png'));
    await run;
    expect(state().content.nodes.map((n) => n.id)).not.toContain('c2');
    expect(state().content.nodes.at(-1)!.title).toBe('AI 图片 01');
  });

  test('results of a run whose config was deleted become no nodes, with a notice', async () => {
    const { runs, editor, state, answer } = setup(configDoc(1));
    const run = runs.runGeneration('c');
    editor.deleteNode('c');
    await answer(live('/media/1.png'));
    await run;
    expect(state().content.nodes.map((n) => n.id)).toEqual(['t']);
    expect(state().content.connections).toEqual([]);
    expect(state().notice).toBe(RESULTS_KEPT);
  });

  test('without a current project nothing is called', async () => {
    const { deps } = setup(configDoc(1));
    await createGenerationRuns({ ...deps, projectId: () => '' }).runGeneration('c');
    expect(deps.generateMedia).not.toHaveBeenCalled();
  });
});

describe('generating in place', () => {
  const doc = () =>
    content(
      [
        node('p', 0, 0, { type: 'panorama', metadata: { content: '古镇', ratio: '16:9', runCount: 0 } }),
        node('v', 0, 0, { type: 'video', metadata: { content: '奔跑', model: 'sora-2' } }),
        node('blank', 0, 0, { type: 'image', metadata: { content: ' ' } }),
        node('t', 0, 0, { metadata: { content: '上游' } }),
      ],
      [edge('t', 'blank')],
    );

  test('a panorama asks for a 2:1 sphere and takes the answer as its media, as one undo step', async () => {
    const { runs, deps, state, find, answer } = setup(doc());
    const run = runs.runDirectMediaGeneration('p');
    await answer(live('/media/p.png'));
    await run;
    expect(deps.generateMedia).toHaveBeenCalledWith(null, 'image', `${PANORAMA_PROMPT}\n\n用户场景描述：古镇`, '2:1', 'p1', {});
    expect(find('p')!.metadata).toMatchObject({ url: '/media/p.png', status: 'success', runCount: 1, content: '古镇' });
    expect(state().history.past).toHaveLength(1);
  });

  test('a video failure shows on the node and in a dialog', async () => {
    const { runs, deps, find, answer } = setup(doc());
    const run = runs.runDirectMediaGeneration('v');
    await answer(new Error('视频生成失败'));
    await run;
    expect(deps.generateMedia).toHaveBeenCalledWith(null, 'video', '奔跑', '16:9', 'p1', { model: 'sora-2' });
    expect(find('v')!.metadata).toMatchObject({ status: 'error', error: '视频生成失败', runCount: 1 });
    expect(deps.alert).toHaveBeenCalledWith('生成失败：视频生成失败');
  });

  test('a node whose own text is blank cannot start, even with sources', async () => {
    const { runs, deps, state } = setup(doc());
    await runs.runDirectMediaGeneration('blank');
    expect(deps.generateMedia).not.toHaveBeenCalled();
    expect(state().busyNodeId).toBeUndefined();
  });
});

describe('text nodes', () => {
  const doc = () => content([node('t', 10, 20, { width: 300, height: 200, metadata: { content: '  原文  ' } })]);

  test('a rewrite sends the trimmed text and adds the result beside it, connected and selected alone', async () => {
    const { runs, deps, state, answer } = setup(doc());
    const run = runs.rewriteTextNode('t');
    expect(state().content.nodes[0].metadata.status).toBeUndefined();
    await answer({ mode: 'live', text: '  新文  ' });
    await run;
    expect(deps.generateText.mock.calls[0][1]).toMatch(/只输出改写后的正文：\n\n原文$/);
    const result = state().content.nodes[1];
    expect([result.title, result.position, result.metadata.content]).toEqual(['AI 改写结果', { x: 460, y: 20 }, '新文']);
    expect(state().content.connections.map((c) => [c.fromNodeId, c.toNodeId])).toEqual([['t', result.id]]);
    expect([...state().selection]).toEqual([result.id]);
  });

  test.each([
    [{ mode: 'live', text: '   ' } as GenerateResult, '改写失败：模型没有返回改写内容'],
    [new Error('额度不足'), '改写失败：额度不足'],
  ])('a failed rewrite marks the source without a message and says why', async (result, dialog) => {
    const { runs, deps, state, answer } = setup(doc());
    const run = runs.rewriteTextNode('t');
    await answer(result);
    await run;
    expect(state().content.nodes).toHaveLength(1);
    expect(state().content.nodes[0].metadata).toMatchObject({ status: 'error' });
    expect(state().content.nodes[0].metadata.error).toBeUndefined();
    expect(deps.alert).toHaveBeenCalledWith(dialog);
  });

  test('a config made from a text is connected from it and a later run lists the text as a reference', async () => {
    const { runs, deps, state, answer } = setup(doc());
    runs.createConfigFromText('t');
    const made = state().content.nodes[1];
    expect([...state().selection]).toEqual([made.id]);
    const run = runs.runGeneration(made.id);
    await answer(live('/media/x.png'));
    await run;
    expect(deps.generateMedia.mock.calls[0][2]).toBe('原文\n\n上游节点参考：\nt:   原文');
  });
});

beforeEach(() => vi.clearAllMocks());
