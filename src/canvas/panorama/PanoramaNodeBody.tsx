import { hasMedia } from '../core/catalog';
import { MediaPlaceholder } from '../view/nodes/NodeBody';
import type { NodeBodyProps } from '../view/nodes/nodeBodies';
import { resolveMediaUrl } from '../../api';
import { PanoramaViewer } from './PanoramaViewer';

/** A panorama node looks around its picture in place. */
export function PanoramaNodeBody(props: NodeBodyProps) {
  const { node } = props.view;
  if (!hasMedia(node)) return <MediaPlaceholder {...props} />;
  return (
    <div className="media-body media-panorama">
      <div className="media-frame">
        <PanoramaViewer url={resolveMediaUrl(node.metadata.url)} form="inline" />
      </div>
    </div>
  );
}
