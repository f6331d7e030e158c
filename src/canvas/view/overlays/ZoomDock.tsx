import { Circle, Grid3x3, Magnet, Map, Maximize, RotateCcw, Square, ZoomIn, ZoomOut } from 'lucide-react';
import type { BackgroundMode } from '../../core/types';
import { useEditor, useEditorShallow } from '../editorContext';
import { DockButton } from './DockButton';

const backgrounds: { mode: BackgroundMode; tip: string; icon: typeof Circle }[] = [
  { mode: 'dots', tip: '点状背景', icon: Circle },
  { mode: 'lines', tip: '网格背景', icon: Grid3x3 },
  { mode: 'blank', tip: '空白背景', icon: Square },
];

export function ZoomDock() {
  const editor = useEditor();
  const { zoom, minimap, mode, snap } = useEditorShallow((state) => ({
    zoom: state.viewport.zoom,
    minimap: state.minimapOpen,
    mode: state.content.backgroundMode,
    snap: state.snap,
  }));
  const percent = Math.round(zoom * 100);
  return (
    <div className="canvas-dock zoom-dock" data-overlay>
      <DockButton tip={minimap ? '关闭小地图' : '打开小地图'} onClick={editor.toggleMinimap} lit={minimap}>
        <Map size={16} />
      </DockButton>
      <DockButton tip="适应全部内容" onClick={editor.fitView}>
        <Maximize size={16} />
      </DockButton>
      <DockButton tip="恢复默认视图" onClick={editor.resetView}>
        <RotateCcw size={16} />
      </DockButton>
      <DockButton tip="缩小" onClick={() => editor.setZoom(editor.store.getState().viewport.zoom - 0.1)}>
        <ZoomOut size={16} />
      </DockButton>
      <input
        type="range"
        className="zoom-slider"
        aria-label="画布缩放"
        min={5}
        max={400}
        value={percent}
        onChange={(event) => editor.setZoom(Number(event.currentTarget.value) / 100)}
      />
      <span className="zoom-readout">{percent}%</span>
      <DockButton tip="放大" onClick={() => editor.setZoom(editor.store.getState().viewport.zoom + 0.1)}>
        <ZoomIn size={16} />
      </DockButton>
      <span className="dock-separator" />
      {backgrounds.map(({ mode: value, tip, icon: Icon }) => (
        <DockButton key={value} tip={tip} onClick={() => editor.setBackground(value)} lit={mode === value}>
          <Icon size={16} />
        </DockButton>
      ))}
      <DockButton tip={snap ? '关闭拖动对齐吸附' : '开启拖动对齐吸附'} onClick={editor.toggleSnap} lit={snap}>
        <Magnet size={16} />
      </DockButton>
    </div>
  );
}
