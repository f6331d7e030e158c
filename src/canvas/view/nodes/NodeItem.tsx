import { memo, useLayoutEffect, useRef, type CSSProperties } from 'react';
import { metaFor, nodeColor } from '../../core/catalog';
import { corners } from '../../core/resize';
import { statusBadge } from '../../core/summaries';
import type { NativeNode, Point } from '../../core/types';
import { nodeIndex } from '../../state/derived';
import type { EditorState } from '../../state/state';
import { useEditor, useEditorShallow } from '../editorContext';
import { kindIcons } from '../kindIcons';
import { NodeBody } from './NodeBody';
import { NodeTools } from './NodeTools';
import { nodeView, steadyView } from './nodeView';
import { TitleEditor } from './TitleEditor';

/** Keeps a card's element at its node's position by writing its transform directly, outside rendering. */
function usePlacement(id: string) {
  const { store } = useEditor();
  const element = useRef<HTMLDivElement>(null);
  const shown = useRef<Point | undefined>(undefined);
  const place = (state: EditorState) => {
    const node = nodeIndex(state.content.nodes).get(id);
    if (!node || !element.current || node.position === shown.current) return;
    shown.current = node.position;
    element.current.style.transform = `translate(${node.position.x}px, ${node.position.y}px)`;
  };
  // After every render too: the element may have only just appeared.
  useLayoutEffect(() => place(store.getState()));
  useLayoutEffect(
    () =>
      store.subscribe((state, previous) => {
        if (state.content !== previous.content) place(state);
      }),
    // `place` reads only refs, the id and its argument.
    [store, id],
  );
  return element;
}

/** One node card at its world position. Pointer handling is delegated to the stage. */
export const NodeItem = memo(function NodeItem({ id }: { id: string }) {
  const rendered = useRef<NativeNode | undefined>(undefined);
  const view = useEditorShallow((state) => steadyView(nodeView(state, id), rendered.current));
  rendered.current = view.node;
  const element = usePlacement(id);
  const { node } = view;
  if (!node) return null;
  const meta = metaFor(node.type);
  const Icon = kindIcons[node.type];
  const badge = statusBadge(node);
  const group = node.type === 'group';
  const classes = ['canvas-node', `kind-${node.type}`];
  if (view.far) classes.push('far');
  if (view.selected) classes.push('selected');
  if (view.moving) classes.push('moving');
  else if (view.related) classes.push('related');
  if (view.target) classes.push('connect-target');
  if (view.dropTarget) classes.push('drop-target');
  const style = {
    width: node.width,
    height: node.height,
    '--node-color': nodeColor(node),
  } as CSSProperties;

  return (
    <div ref={element} className={classes.join(' ')} style={style} data-node-id={node.id}>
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
