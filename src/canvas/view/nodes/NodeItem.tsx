import { memo, type CSSProperties } from 'react';
import { metaFor, nodeColor } from '../../core/catalog';
import { corners } from '../../core/resize';
import { statusBadge } from '../../core/summaries';
import { useEditorShallow } from '../editorContext';
import { kindIcons } from '../kindIcons';
import { NodeBody } from './NodeBody';
import { NodeTools } from './NodeTools';
import { nodeView } from './nodeView';
import { TitleEditor } from './TitleEditor';

/** One node card at its world position. Pointer handling is delegated to the stage. */
export const NodeItem = memo(function NodeItem({ id }: { id: string }) {
  const view = useEditorShallow((state) => nodeView(state, id));
  const { node } = view;
  if (!node) return null;
  const meta = metaFor(node.type);
  const Icon = kindIcons[node.type];
  const badge = statusBadge(node);
  const group = node.type === 'group';
  const classes = ['canvas-node', `kind-${node.type}`];
  if (view.far) classes.push('far');
  if (view.selected) classes.push('selected');
  else if (view.related) classes.push('related');
  if (view.target) classes.push('connect-target');
  if (view.dropTarget) classes.push('drop-target');
  const style = {
    transform: `translate(${node.position.x}px, ${node.position.y}px)`,
    width: node.width,
    height: node.height,
    '--node-color': nodeColor(node),
  } as CSSProperties;

  return (
    <div className={classes.join(' ')} style={style} data-node-id={node.id}>
      <header className="node-head">
        {!view.far && (
          <span className="node-icon">
            <Icon size={15} />
          </span>
        )}
        {view.renaming ? (
          <TitleEditor id={node.id} title={node.title} />
        ) : (
          <span className="node-title" title="双击重命名" data-node-title>
            {node.title}
          </span>
        )}
        {!view.far && <span className="node-kind">{meta.label}</span>}
      </header>
      {!view.far && (
        <div className="node-body">
          <NodeBody view={{ ...view, node }} />
        </div>
      )}
      {badge && (
        <span className={badge.failed ? 'node-badge failed' : 'node-badge'} title={badge.tooltip}>
          {badge.text}
        </span>
      )}
      {!group && (
        <>
          <span className="node-handle input" data-handle="target" title="连接到此节点" />
          <span className="node-handle output" data-handle="source" title="拖动创建连接" />
        </>
      )}
      {view.selected &&
        corners.map((corner) => <span key={corner} className={`node-corner ${corner}`} data-corner={corner} title="调整节点大小" />)}
      {view.tools && <NodeTools node={node} busy={view.busy} />}
    </div>
  );
});

export const NodeLayer = memo(function NodeLayer({ ids }: { ids: readonly string[] }) {
  return (
    <div className="node-layer">
      {ids.map((id) => (
        <NodeItem key={id} id={id} />
      ))}
    </div>
  );
});
