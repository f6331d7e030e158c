import { Eraser, Hand, Library, MousePointer2, Redo2, SquareDashed, Trash2, Undo2, Upload, Workflow } from 'lucide-react';
import { nodeCatalog } from '../../core/catalog';
import { useEditor, useEditorShallow } from '../editorContext';
import { kindIcons } from '../kindIcons';
import { DockButton } from './DockButton';
import { canvasFeatures } from '../../features/canvasFeatures';

const creatable = nodeCatalog.filter((meta) => meta.kind !== 'group');

export function ToolDock() {
  const editor = useEditor();
  const { pickers, library } = canvasFeatures(editor);
  const { tool, canUndo, canRedo, canDelete } = useEditorShallow((state) => ({
    tool: state.tool,
    canUndo: state.history.past.length > 0,
    canRedo: state.history.future.length > 0,
    canDelete: state.selection.size > 0 || state.selectedConnection !== undefined,
  }));
  return (
    <div className="canvas-dock tool-dock" data-overlay>
      {tool === 'select' ? (
        <DockButton tip="选择工具" onClick={() => editor.setTool('pan')}>
          <MousePointer2 size={17} />
        </DockButton>
      ) : (
        <DockButton tip="移动画布" onClick={() => editor.setTool('select')}>
          <Hand size={17} />
        </DockButton>
      )}
      <DockButton tip="撤销" onClick={editor.undo} disabled={!canUndo}>
        <Undo2 size={17} />
      </DockButton>
      <DockButton tip="重做" onClick={editor.redo} disabled={!canRedo}>
        <Redo2 size={17} />
      </DockButton>
      <span className="dock-separator" />
      {creatable.map(({ kind, label }) => {
        const Icon = kindIcons[kind];
        return (
          <DockButton key={kind} tip={`添加${label}`} onClick={() => editor.addNode(kind)}>
            <Icon size={17} />
          </DockButton>
        );
      })}
      <DockButton tip="为选中内容创建分组" onClick={editor.createGroup}>
        <SquareDashed size={17} />
      </DockButton>
      <DockButton tip="自动整理流程（多选时仅整理选中节点）" onClick={editor.arrangeFlow}>
        <Workflow size={17} />
      </DockButton>
      <DockButton tip="上传图片、视频或音频" onClick={() => pickers.open('upload')}>
        <Upload size={17} />
      </DockButton>
      <DockButton tip="打开项目素材库" onClick={() => library.setState(({ open }) => ({ open: !open }))}>
        <Library size={17} />
      </DockButton>
      <span className="dock-separator" />
      <DockButton tip="清空画布（可撤销）" onClick={editor.clearCanvas} danger>
        <Eraser size={17} />
      </DockButton>
      <DockButton tip={canDelete ? '删除选中' : '请先选中节点或连线'} onClick={editor.deleteSelection} danger disabled={!canDelete}>
        <Trash2 size={17} />
      </DockButton>
    </div>
  );
}
