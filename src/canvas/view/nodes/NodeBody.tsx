import { LoaderCircle, Upload } from 'lucide-react';
import { resolveMediaUrl } from '../../../api';
import { hasMedia, isMediaKind } from '../../core/catalog';
import { configSummary, groupSummary } from '../../core/summaries';
import { directorSummary } from '../../director/directorCounts';
import { useEditor } from '../editorContext';
import { customBodyFor, type NodeBodyProps } from './nodeBodies';

export function MediaPlaceholder({ view }: NodeBodyProps) {
  const { status, error, content } = view.node.metadata;
  const loading = status === 'loading';
  const text = error || (loading ? '正在生成素材...' : content || '从工具栏导入或双击设置生成提示词');
  return (
    <div className="media-placeholder">
      {loading ? <LoaderCircle className="spin" size={22} /> : <Upload size={22} />}
      <span>{text}</span>
    </div>
  );
}

function Media({ view }: NodeBodyProps) {
  const { type, metadata } = view.node;
  const url = resolveMediaUrl(metadata.url);
  const media =
    type === 'video' ? (
      <video src={url} controls preload="metadata" />
    ) : type === 'audio' ? (
      <audio src={url} controls preload="metadata" />
    ) : (
      <img src={url} alt={view.node.title} draggable={false} className={type === 'panorama' ? 'panorama-still' : undefined} />
    );
  return (
    <div className={`media-body media-${type}`}>
      <div className="media-frame">{media}</div>
      {type !== 'panorama' && metadata.content && <p className="media-caption">{metadata.content}</p>}
    </div>
  );
}

function DirectorBody({ view }: NodeBodyProps) {
  const editor = useEditor();
  return (
    <div className="director-body">
      <strong>3D 场景导演台</strong>
      <span>{directorSummary(view.node.metadata.directorProject)}</span>
      <button type="button" className="node-body-button" onClick={() => editor.openDirector(view.node.id)}>
        打开导演台
      </button>
    </div>
  );
}

export function NodeBody(props: NodeBodyProps) {
  const { node, inputs, outputs, members } = props.view;
  const Custom = customBodyFor(node.type);
  if (Custom) return <Custom {...props} />;
  const content = node.metadata.content ?? '';
  switch (node.type) {
    case 'config':
      return (
        <div className="config-body">
          <p className={content ? 'clamp' : 'clamp empty'}>{content || '未设置生成提示词'}</p>
          <span className="config-summary">{configSummary(node, inputs)}</span>
        </div>
      );
    case 'director':
      return <DirectorBody {...props} />;
    case 'group':
      return (
        <div className="group-body">
          <strong>节点分组</strong>
          <span>{groupSummary(members, inputs, outputs)}</span>
        </div>
      );
    case 'text':
      return <p className={content ? 'clamp' : 'clamp empty'}>{content || '未填写内容'}</p>;
    default:
      return isMediaKind(node.type) && hasMedia(node) ? <Media {...props} /> : <MediaPlaceholder {...props} />;
  }
}
