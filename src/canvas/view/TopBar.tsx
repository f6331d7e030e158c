import { FileDown, FileUp, FolderOpen, LayoutDashboard, Maximize } from 'lucide-react';
import { useRef, type ChangeEvent } from 'react';
import type { CanvasDocumentStatus } from '../persistence/useCanvasDocument';
import type { SaveState } from '../persistence/autosave';

const SAVE_TEXTS: Record<SaveState, string> = { saved: '已保存到本机', saving: '保存中', error: '保存失败' };

function SaveIndicator({ status }: { status: CanvasDocumentStatus }) {
  if (status.loadFailed) {
    return (
      <div className="save-state error" role="status">
        <span className="save-dot" />
        画布加载失败，修改不会保存
        <button type="button" className="button secondary small" onClick={status.reload}>
          重新加载
        </button>
      </div>
    );
  }
  return (
    <div className={`save-state ${status.saveState}`} role="status">
      <span className="save-dot" />
      {SAVE_TEXTS[status.saveState]}
    </div>
  );
}

interface TopBarProps {
  projectName: string | undefined;
  status: CanvasDocumentStatus;
  onExport(): void;
  onImport(file: File): void;
  onFit(): void;
  onOpenAssets(): void;
}

export function TopBar({ projectName, status, onExport, onImport, onFit, onOpenAssets }: TopBarProps) {
  const picker = useRef<HTMLInputElement>(null);
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.currentTarget.files?.[0];
    // Reset so that choosing the same file again still counts as a choice.
    event.currentTarget.value = '';
    if (file) onImport(file);
  };
  const actions = [
    { tip: '导出画布', icon: FileDown, run: onExport },
    { tip: '导入画布', icon: FileUp, run: () => picker.current?.click() },
    { tip: '适应全部内容', icon: Maximize, run: onFit },
    { tip: '打开素材', icon: FolderOpen, run: onOpenAssets },
  ];
  return (
    <header className="canvas-topbar">
      <div className="canvas-identity">
        <span className="canvas-tile">
          <LayoutDashboard size={18} />
        </span>
        <div>
          <h1>{projectName || '当前项目'}</h1>
          <h2>无限画布工作区</h2>
        </div>
      </div>
      <SaveIndicator status={status} />
      <div className="canvas-top-actions">
        {actions.map(({ tip, icon: Icon, run }) => (
          <button key={tip} type="button" className="icon-button" title={tip} aria-label={tip} onClick={run}>
            <Icon size={18} />
          </button>
        ))}
        <input ref={picker} type="file" accept="application/json,.json,.canvas.json" hidden onChange={chosen} />
      </div>
    </header>
  );
}
