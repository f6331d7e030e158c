import { X } from 'lucide-react';
import { nodeCatalog } from '../../core/catalog';
import { useEditor, useEditorState } from '../editorContext';
import { kindIcons } from '../kindIcons';

const MENU_WIDTH = 244;

/** Keeps a menu opened near an edge inside the stage. */
function placeWithin(point: { x: number; y: number }, stage: { width: number; height: number }, width: number, height: number) {
  return {
    left: Math.max(8, Math.min(point.x, stage.width - width - 8)),
    top: Math.max(8, Math.min(point.y, stage.height - height - 8)),
  };
}

export function CreateMenu() {
  const editor = useEditor();
  const menu = useEditorState((state) => state.createMenu);
  const stage = useEditorState((state) => state.stage);
  if (!menu) return null;
  const kinds = menu.origin ? nodeCatalog.filter((meta) => meta.kind !== 'group') : nodeCatalog;
  const title = menu.origin ? '连接并创建节点' : '创建节点';
  return (
    <div className="canvas-menu create-menu" data-overlay role="menu" aria-label={title} style={placeWithin(menu.screen, stage, MENU_WIDTH, 56 + kinds.length * 50)}>
      <header>
        <strong>{title}</strong>
        <button type="button" className="icon-button" title="关闭创建菜单" aria-label="关闭创建菜单" onClick={editor.closeMenus}>
          <X size={15} />
        </button>
      </header>
      {kinds.map(({ kind, label, description, color }) => {
        const Icon = kindIcons[kind];
        return (
          <button key={kind} type="button" role="menuitem" className="create-entry" onClick={() => editor.addNode(kind, menu.world, menu.origin)}>
            <span className="create-icon" style={{ color }}>
              <Icon size={16} />
            </span>
            <span>
              <b>{label}</b>
              <small>{description}</small>
            </span>
          </button>
        );
      })}
    </div>
  );
}

export function ActionMenu() {
  const editor = useEditor();
  const menu = useEditorState((state) => state.actionMenu);
  const stage = useEditorState((state) => state.stage);
  if (!menu) return null;
  const { nodeId, connectionId } = menu;
  return (
    <div className="canvas-menu action-menu" data-overlay role="menu" style={placeWithin(menu.screen, stage, 140, 90)}>
      {nodeId && (
        <>
          <button type="button" role="menuitem" onClick={() => editor.duplicateNode(nodeId)}>
            复制
          </button>
          <button type="button" role="menuitem" className="danger" onClick={() => editor.deleteNode(nodeId)}>
            删除
          </button>
        </>
      )}
      {connectionId && (
        <>
          <button type="button" role="menuitem" onClick={() => editor.reverseConnection(connectionId)}>
            反转方向
          </button>
          <button type="button" role="menuitem" className="danger" onClick={() => editor.deleteConnection(connectionId)}>
            删除
          </button>
        </>
      )}
    </div>
  );
}
