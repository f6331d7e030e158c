// AI work started from canvas nodes. One piece of work at a time for the whole
// canvas (the busy node); everything else stays editable meanwhile, so each
// answer is written into the document as it stands when it arrives, finding
// its node by id.
import { patchNode } from '../core/commands';
import type { NativeNode, NativeNodeKind } from '../core/types';
import type { Editor } from '../state/editor';
import type { CallerSettings, GenerateResult, MediaKind } from '../../services/types';
import { GenerationCancelledError } from '../../services/mediaTask';
import { userMessage } from '../../util/failureText';
import {
  addConnectedFrom,
  batchCountOf,
  configFromTextNode,
  DEFAULT_RATIO,
  modeOf,
  outputNodes,
  rewriteResultNode,
} from './outputs';
import { buildNodePrompt, directPrompt, REWRITE_SYSTEM, rewritePrompt } from './prompt';

export const NO_MEDIA = '模型没有返回素材';
export const NO_REWRITE = '模型没有返回改写内容';
export const RESULTS_KEPT = '生成节点已被删除，生成结果已保存到项目素材库。';
export const REWRITE_DROPPED = '原文本节点已被删除，改写结果未添加到画布。';

export interface GenerationDeps {
  editor: Editor;
  projectId(): string;
  settings(): CallerSettings;
  imageModel(): string;
  generateMedia(
    settings: CallerSettings,
    kind: MediaKind,
    prompt: string,
    ratio: string,
    projectId: string,
    options: { model?: string },
  ): Promise<GenerateResult>;
  generateText(settings: CallerSettings, prompt: string, system: string): Promise<GenerateResult>;
  alert(message: string): void;
}

const DIRECT_KINDS: ReadonlySet<NativeNodeKind> = new Set(['image', 'panorama', 'video']);

const modelOption = (node: NativeNode) => (node.metadata.model ? { model: node.metadata.model } : {});

export function createGenerationRuns(deps: GenerationDeps) {
  const { editor } = deps;
  const state = () => editor.store.getState();
  const find = (id: string) => state().content.nodes.find((node) => node.id === id);
  // Once the page is gone its answers change nothing and say nothing.
  let live = true;

  function claim(id: string): boolean {
    if (state().busyNodeId !== undefined) return false;
    editor.store.setState({ busyNodeId: id });
    return true;
  }

  function release() {
    if (live) editor.store.setState({ busyNodeId: undefined });
  }

  /** Status fields are not undo steps: they describe the work, not the user's edits. */
  function setStatus(id: string, fields: Parameters<Editor['patchNode']>[2]) {
    if (live) editor.patchNode(id, {}, fields);
  }

  function say(text: string) {
    if (live) editor.notice(text);
  }

  function failure(error: unknown, id: string, runCount: number): string | undefined {
    if (error instanceof GenerationCancelledError) {
      // Stopped elsewhere (the media lab): not a failure of this node.
      setStatus(id, { status: 'idle', error: undefined, runCount });
      return undefined;
    }
    const message = userMessage(error);
    setStatus(id, { status: 'error', error: message, runCount });
    return message;
  }

  async function runGeneration(id: string): Promise<void> {
    const projectId = deps.projectId();
    const config = find(id);
    if (!projectId || config?.type !== 'config' || !claim(id)) return;
    setStatus(id, { status: 'loading', error: undefined });
    const runCount = (config.metadata.runCount ?? 0) + 1;
    const prompt = buildNodePrompt(state().content, config);
    const urls: string[] = [];
    try {
      for (let call = 0; call < batchCountOf(config); call += 1) {
        const result = await deps.generateMedia(
          deps.settings(),
          modeOf(config),
          prompt,
          config.metadata.ratio || DEFAULT_RATIO,
          projectId,
          modelOption(config),
        );
        if (result.assetUrl) urls.push(result.assetUrl);
      }
    } catch (error) {
      failure(error, id, runCount);
      return;
    } finally {
      release();
    }
    if (!live) return;
    if (!find(id)) {
      if (urls.length > 0) say(RESULTS_KEPT);
      return;
    }
    setStatus(id, urls.length > 0 ? { status: 'success', runCount } : { status: 'error', error: NO_MEDIA, runCount });
    if (urls.length > 0) editor.perform(addConnectedFrom(state().content, id, outputNodes(config, urls, prompt)));
  }

  async function runDirectMediaGeneration(id: string): Promise<void> {
    const projectId = deps.projectId();
    const node = find(id);
    if (!projectId || !node || !DIRECT_KINDS.has(node.type) || state().busyNodeId !== undefined) return;
    // Sources alone are not enough: the node's own words say what it should show.
    if (!(node.metadata.content ?? '').trim()) return;
    const prompt = directPrompt(state().content, node);
    if (!prompt || !claim(id)) return;
    setStatus(id, { status: 'loading', error: undefined });
    const runCount = (node.metadata.runCount ?? 0) + 1;
    const panorama = node.type === 'panorama';
    try {
      const result = await deps.generateMedia(
        deps.settings(),
        node.type === 'video' ? 'video' : 'image',
        prompt,
        panorama ? '2:1' : node.metadata.ratio || DEFAULT_RATIO,
        projectId,
        modelOption(node),
      );
      if (!result.assetUrl) throw new Error(NO_MEDIA);
      if (!live) return;
      if (!find(id)) return say(RESULTS_KEPT);
      const content = patchNode(state().content, id, {}, { url: result.assetUrl, status: 'success', error: undefined, runCount });
      editor.perform({ content });
    } catch (error) {
      const message = failure(error, id, runCount);
      if (message && live) deps.alert(`生成失败：${message}`);
    } finally {
      release();
    }
  }

  async function rewriteTextNode(id: string): Promise<void> {
    const node = find(id);
    const source = (node?.metadata.content ?? '').trim();
    if (node?.type !== 'text' || !source || !claim(id)) return;
    try {
      const result = await deps.generateText(deps.settings(), rewritePrompt(source), REWRITE_SYSTEM);
      const text = (result.text ?? '').trim();
      if (!text) throw new Error(NO_REWRITE);
      if (!live) return;
      const current = find(id);
      if (!current) return say(REWRITE_DROPPED);
      editor.perform(addConnectedFrom(state().content, id, [rewriteResultNode(current, text)]));
    } catch (error) {
      setStatus(id, { status: 'error' });
      if (live) deps.alert(`改写失败：${userMessage(error)}`);
    } finally {
      release();
    }
  }

  function createConfigFromText(id: string): void {
    const node = find(id);
    if (node?.type !== 'text' || !(node.metadata.content ?? '').trim()) return;
    editor.perform(addConnectedFrom(state().content, id, [configFromTextNode(node, deps.imageModel())]));
  }

  return {
    runGeneration,
    runDirectMediaGeneration,
    rewriteTextNode,
    createConfigFromText,
    /** The page shows the canvas (again): answers are applied. */
    resume() {
      live = true;
    },
    /** The page is gone: answers still on their way are dropped. */
    dispose() {
      live = false;
    },
  };
}

export type GenerationRuns = ReturnType<typeof createGenerationRuns>;
