import { hasMedia } from '../core/catalog';
import type { Editor } from '../state/editor';
import { useEditorState } from '../view/editorContext';
import { PanoramaViewer } from '../panorama/PanoramaViewer';
import { resolveMediaUrl } from '../../api';

/** A media node's file shown large over the stage, opened by a double-click on the node. */
export function MediaPreview({ editor }: { editor: Editor }) {
  const node = useEditorState((state) =>
    state.previewNodeId ? state.content.nodes.find((candidate) => candidate.id === state.previewNodeId) : undefined,
  );
  if (!node || !hasMedia(node)) return null;
  const url = resolveMediaUrl(node.metadata.url);
  const content =
    node.type === 'panorama' ? (
      <div className="preview-panorama">
        <PanoramaViewer url={url} form="immersive" />
      </div>
    ) : node.type === 'video' ? (
      <video className="preview-video" src={url} controls autoPlay />
    ) : node.type === 'audio' ? (
      <audio className="preview-audio" src={url} controls autoPlay />
    ) : (
      <img className="preview-image" src={url} alt={node.title} />
    );
  return (
    <div
      className="media-preview"
      data-overlay
      role="dialog"
      aria-label="素材预览"
      onPointerDown={(event) => {
        event.stopPropagation();
        if (event.target === event.currentTarget) editor.closePreview();
      }}
    >
      <figure className="preview-content">
        <button type="button" className="preview-close" title="关闭预览" aria-label="关闭预览" onClick={editor.closePreview}>
          ×
        </button>
        {content}
        <figcaption>{node.title}</figcaption>
      </figure>
    </div>
  );
}
