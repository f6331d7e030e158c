import { X } from 'lucide-react';
import { UNTRACKED } from '../core/editor/editor';
import type { ViewMode } from '../core/workspace/workspace';
import { setViewMode } from '../core/workspace/workspaceChanges';
import { useDesk, useDeskState } from './deskContext';

const VIEW_MODES: Array<{ mode: ViewMode; label: string }> = [
  { mode: 'director', label: '导演视角' },
  { mode: 'camera', label: '机位视角' },
];

export function TopBar() {
  const { editor, protocol } = useDesk();
  const viewMode = useDeskState((state) => state.viewMode);
  return (
    <header className="top-bar">
      <h1 className="top-bar-title">3D导演台</h1>
      <div className="view-switch" role="group" aria-label="视角切换">
        {VIEW_MODES.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            aria-pressed={viewMode === mode}
            onClick={() => editor.apply(setViewMode(mode), UNTRACKED)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="top-bar-actions">
        <button type="button" className="close-button" onClick={protocol.sendClose}>
          <X size={16} aria-hidden />
          关闭
        </button>
      </div>
    </header>
  );
}
