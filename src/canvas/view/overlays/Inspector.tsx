import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useStudio } from '../../../store/studio';
import { hasMedia, metaFor, nodeColor } from '../../core/catalog';
import { connectionLabel } from '../../core/connections';
import { inspectorPlacement } from '../../core/inspector';
import { MIN_HEIGHT, MIN_WIDTH } from '../../core/resize';
import { statusLine } from '../../core/summaries';
import type { NativeNode } from '../../core/types';
import { worldToStage } from '../../core/viewport';
import { connectionIdsByNode, connectionIndex, nodeIndex } from '../../state/derived';
import type { Editor } from '../../state/editor';
import { useEditor, useEditorShallow, useEditorState } from '../editorContext';
import { modelChoices, modelForMode, RATIOS, sizeEntry } from './inspectorFields';
import { canvasFeatures } from '../../features/canvasFeatures';

/** Focusing a field opens one undo step for the visit; leaving it closes it. */
function editing(editor: Editor, id: string) {
  return { onFocus: () => editor.beginEditing(id), onBlur: () => editor.endEditing(id) };
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="inspector-field">
      <span>{label}</span>
      {children}
    </label>
  );
}

function Relations({ node }: { node: NativeNode }) {
  const { connections, nodes } = useEditorShallow((state) => ({ connections: state.content.connections, nodes: state.content.nodes }));
  const index = nodeIndex(nodes);
  const byId = connectionIndex(connections);
  // Only this node's own lines: the panel renders again on every frame of a drag.
  const own = [...new Set(connectionIdsByNode(connections).get(node.id))].map((id) => byId.get(id)!);
  const chips: { key: string; text: string; other: NativeNode; label: string }[] = [];
  for (const incoming of [true, false]) {
    for (const connection of own) {
      const mine = incoming ? connection.toNodeId : connection.fromNodeId;
      if (mine !== node.id) continue;
      const other = index.get(incoming ? connection.fromNodeId : connection.toNodeId);
      if (!other) continue;
      const label = incoming ? connectionLabel(other.type, node.type) : connectionLabel(node.type, other.type);
      chips.push({ key: connection.id + incoming, text: `${incoming ? '入' : '出'} · ${other.title}`, other, label });
    }
  }
  if (chips.length === 0) return null;
  return (
    <div className="inspector-relations">
      <span className="inspector-caption">工作流关系</span>
      <div>
        {chips.map(({ key, text, other, label }) => (
          <span key={key} className="relation-chip" title={label}>
            <i style={{ background: nodeColor(other) }} />
            {text}
          </span>
        ))}
      </div>
    </div>
  );
}

function SizeField({ label, value, minimum, onCommit, editor, id }: {
  label: string;
  value: number;
  minimum: number;
  onCommit: (value: number) => void;
  editor: Editor;
  id: string;
}) {
  // The typed text is applied when the field is left (or on Enter), so that
  // typing 500 does not pass through the minimum on its way.
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <Field label={label}>
      <input
        type="number"
        value={draft ?? String(Math.round(value))}
        onFocus={() => {
          editor.beginEditing(id);
          setDraft(String(Math.round(value)));
        }}
        onChange={(event) => setDraft(event.currentTarget.value)}
        onBlur={(event) => {
          onCommit(sizeEntry(event.currentTarget.value, minimum));
          setDraft(null);
          editor.endEditing(id);
        }}
        onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
      />
    </Field>
  );
}

function KindControls({ node, editor, busy }: { node: NativeNode; editor: Editor; busy: boolean }) {
  const settings = useStudio((studio) => studio.settings);
  const { metadata } = node;
  const blank = !(metadata.content ?? '').trim();
  const media = hasMedia(node);
  const patch = (changes: Parameters<Editor['patchNode']>[2]) => editor.patchNode(node.id, {}, changes);
  const { generation, media: imports, pickers } = canvasFeatures(editor);
  const pick = (kind: 'replace' | 'panorama') => () => pickers.open(kind, node.id);
  const clear = () => imports.clearMedia(node.id);
  const button = (text: string, run: () => void, disabled = false) => (
    <button key={text} type="button" className="button secondary small" disabled={disabled} onClick={run}>
      {text}
    </button>
  );
  const models = modelChoices(node, settings);
  const modelSelect = (
    <Field label="使用模型">
      <select value={models.value} onChange={(event) => patch({ model: event.currentTarget.value })}>
        {models.choices.map((model) => (
          <option key={model}>{model}</option>
        ))}
      </select>
    </Field>
  );
  const ratio = metadata.ratio || '16:9';
  const ratioSelect = (
    <Field label="画面比例">
      {node.type === 'panorama' ? (
        <select value="2:1" disabled>
          <option>2:1</option>
        </select>
      ) : (
        <select value={ratio} {...editing(editor, node.id)} onChange={(event) => patch({ ratio: event.currentTarget.value })}>
          {(RATIOS.includes(ratio) ? RATIOS : [ratio, ...RATIOS]).map((choice) => (
            <option key={choice}>{choice}</option>
          ))}
        </select>
      )}
    </Field>
  );

  switch (node.type) {
    case 'text':
      return (
        <div className="inspector-actions">
          {button('AI 改写并创建结果', () => generation.rewriteTextNode(node.id), blank || busy)}
          {button('创建生成配置', () => generation.createConfigFromText(node.id), blank)}
        </div>
      );
    case 'config': {
      const mode = metadata.generationMode === 'video' ? 'video' : 'image';
      return (
        <>
          <Field label="生成类型">
            <select
              value={mode}
              {...editing(editor, node.id)}
              onChange={(event) => {
                const next = event.currentTarget.value as 'image' | 'video';
                patch({ generationMode: next, model: modelForMode(next, settings) });
              }}
            >
              <option value="image">图片</option>
              <option value="video">视频</option>
            </select>
          </Field>
          {modelSelect}
          {ratioSelect}
          <Field label="生成数量">
            <select value={metadata.batchCount ?? 1} {...editing(editor, node.id)} onChange={(event) => patch({ batchCount: Number(event.currentTarget.value) })}>
              {[1, 2, 3, 4].map((count) => (
                <option key={count} value={count}>{`${count} 个`}</option>
              ))}
            </select>
          </Field>
          <div className="inspector-actions">{button('生成', () => generation.runGeneration(node.id), busy)}</div>
        </>
      );
    }
    case 'image':
    case 'panorama':
    case 'video': {
      const generateText = { image: '生成图片', panorama: '生成全景图', video: '生成视频' }[node.type];
      return (
        <>
          {node.type !== 'panorama' && modelSelect}
          {ratioSelect}
          <div className="inspector-actions">
            {!media && button(generateText, () => generation.runDirectMediaGeneration(node.id), blank || busy)}
            {button(media ? '替换素材' : '导入素材', pick('replace'))}
            {media && button('清空当前素材', clear)}
            {node.type === 'panorama' && button('导入本地 2:1 全景图', pick('panorama'))}
          </div>
          {node.type === 'image' && (
            <label className="inspector-check">
              <input type="checkbox" checked={!!metadata.freeResize} onChange={(event) => patch({ freeResize: event.currentTarget.checked })} />
              自由缩放图片
            </label>
          )}
        </>
      );
    }
    case 'audio':
      return (
        <div className="inspector-actions">
          {button(media ? '替换音频' : '导入音频', pick('replace'))}
          {media && button('清空当前音频', clear)}
        </div>
      );
    case 'director':
      return <div className="inspector-actions">{button('打开 3D 导演台', () => editor.openDirector(node.id))}</div>;
    case 'group':
      return <div className="inspector-actions">{button('按成员自适应分组', () => editor.fitGroup(node.id))}</div>;
  }
}

const CONTENT_CAPTIONS: Partial<Record<NativeNode['type'], string>> = { config: '生成提示词', group: '分组备注' };

/** The property panel beside the first selected node. */
export function Inspector() {
  const editor = useEditor();
  const { node, viewport, stage, busy } = useEditorShallow((state) => {
    const first = state.selection.size > 0 ? state.content.nodes.find((candidate) => state.selection.has(candidate.id)) : undefined;
    return { node: first, viewport: state.viewport, stage: state.stage, busy: !!first && state.busyNodeId === first.id };
  });
  const focusRequest = useEditorState((state) => state.contentFocusRequest);
  const contentField = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    if (focusRequest > 0) contentField.current?.focus();
  }, [focusRequest]);
  if (!node) return null;

  const topLeft = worldToStage(viewport, node.position);
  const place = inspectorPlacement(stage, { x: topLeft.x, y: topLeft.y, width: node.width * viewport.zoom, height: node.height * viewport.zoom });
  const status = statusLine(node);
  const edit = editing(editor, node.id);
  return (
    <aside
      className="inspector"
      data-overlay
      aria-label="节点属性"
      style={{ left: place.left, top: place.top, width: place.width, maxHeight: place.maxHeight }}
    >
      <header>
        <strong>节点属性</strong>
        <span>{`${metaFor(node.type).label} · ${node.id.slice(0, 8)}`}</span>
      </header>
      <div className="inspector-status">
        <span className={status.failed ? 'failed' : undefined}>{status.text}</span>
        <span>{`运行 ${node.metadata.runCount ?? 0} 次`}</span>
      </div>
      <Relations node={node} />
      <Field label="标题">
        <input value={node.title} {...edit} onChange={(event) => editor.patchNode(node.id, { title: event.currentTarget.value })} />
      </Field>
      <Field label={CONTENT_CAPTIONS[node.type] ?? '内容'}>
        <textarea
          ref={contentField}
          rows={7}
          value={node.metadata.content ?? ''}
          {...edit}
          onChange={(event) => editor.patchNode(node.id, {}, { content: event.currentTarget.value })}
        />
      </Field>
      <KindControls node={node} editor={editor} busy={busy} />
      <div className="inspector-sizes">
        <SizeField key={`w-${node.id}`} label="宽度" value={node.width} minimum={MIN_WIDTH} editor={editor} id={node.id} onCommit={(width) => editor.patchNode(node.id, { width })} />
        <SizeField key={`h-${node.id}`} label="高度" value={node.height} minimum={MIN_HEIGHT} editor={editor} id={node.id} onCommit={(height) => editor.patchNode(node.id, { height })} />
      </div>
      <div className="inspector-actions">
        <button type="button" className="button secondary small" onClick={editor.copySelection}>
          复制
        </button>
        <button type="button" className="button secondary small danger" onClick={editor.deleteSelection}>
          删除
        </button>
      </div>
    </aside>
  );
}
