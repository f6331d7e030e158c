import {
  Copy,
  Crosshair,
  Download,
  Eraser,
  Globe,
  Layers,
  LoaderCircle,
  Play,
  Settings2,
  Sparkles,
  Trash2,
  Upload,
  WandSparkles,
  type LucideIcon,
} from 'lucide-react';
import { hasMedia } from '../../core/catalog';
import type { NativeNode } from '../../core/types';
import type { Editor } from '../../state/editor';
import { canvasFeatures } from '../../features/canvasFeatures';
import { useEditor } from '../editorContext';

interface Tool {
  tip: string;
  icon: LucideIcon;
  run: () => void;
  disabled?: boolean;
  spinning?: boolean;
  danger?: boolean;
}

function toolsFor(node: NativeNode, busy: boolean, editor: Editor): Tool[] {
  const blank = !(node.metadata.content ?? '').trim();
  const media = hasMedia(node);
  const { generation, media: imports, pickers } = canvasFeatures(editor);
  const pickMedia = () => {
    editor.selectOnly(node.id);
    pickers.open('replace', node.id);
  };
  const tools: Tool[] = [{ tip: '聚焦此节点', icon: Crosshair, run: () => editor.focusNode(node.id) }];
  if (node.type === 'text') {
    tools.push(
      { tip: 'AI 改写并创建结果', icon: WandSparkles, run: () => generation.rewriteTextNode(node.id), disabled: busy || blank, spinning: busy },
      { tip: '创建生成配置并自动连线', icon: Settings2, run: () => generation.createConfigFromText(node.id), disabled: blank },
    );
  }
  if (node.type === 'config') {
    tools.push({ tip: '执行 AI 生成', icon: Play, run: () => generation.runGeneration(node.id), disabled: busy, spinning: busy });
  }
  if ((node.type === 'image' || node.type === 'panorama' || node.type === 'video') && !media) {
    tools.push({ tip: '直接生成素材', icon: Sparkles, run: () => generation.runDirectMediaGeneration(node.id), disabled: busy || blank, spinning: busy });
  }
  if (node.type === 'image' || node.type === 'video' || node.type === 'audio') {
    tools.push({ tip: media ? '替换素材' : '导入素材', icon: Upload, run: pickMedia });
  }
  if (node.type === 'panorama') {
    tools.push({
      tip: '导入 2:1 全景图',
      icon: Globe,
      run: () => {
        editor.selectOnly(node.id);
        pickers.open('panorama', node.id);
      },
    });
  }
  if (node.type === 'director') tools.push({ tip: '打开 3D 导演台', icon: Layers, run: () => editor.openDirector(node.id) });
  if (media) {
    tools.push(
      { tip: '清空当前素材', icon: Eraser, run: () => imports.clearMedia(node.id) },
      { tip: '下载素材', icon: Download, run: () => imports.downloadNodeMedia(node.id) },
    );
  }
  tools.push(
    { tip: '复制节点', icon: Copy, run: () => editor.duplicateNode(node.id) },
    { tip: '删除节点', icon: Trash2, run: () => editor.deleteNode(node.id), danger: true },
  );
  return tools;
}

/** The button row over the single selected node. */
export function NodeTools({ node, busy }: { node: NativeNode; busy: boolean }) {
  const editor = useEditor();
  return (
    <div className="node-tools" data-overlay onPointerDown={(event) => event.stopPropagation()} onDoubleClick={(event) => event.stopPropagation()}>
      {toolsFor(node, busy, editor).map(({ tip, icon: Icon, run, disabled, spinning, danger }) => (
        <button
          key={tip}
          type="button"
          className={danger ? 'icon-button node-tool danger' : 'icon-button node-tool'}
          title={tip}
          aria-label={tip}
          disabled={disabled}
          onClick={run}
        >
          {spinning ? <LoaderCircle className="spin" size={14} /> : <Icon size={14} />}
        </button>
      ))}
    </div>
  );
}
