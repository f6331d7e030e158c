import { Download } from 'lucide-react';
import { APP_VERSION, type UpdateManifest } from './updateCheck';
import { versionWithoutPrefix } from './versions';

export function UpdateBanner({ manifest, onDismiss }: { manifest: UpdateManifest; onDismiss: () => void }) {
  const notes = manifest.notes ?? [];
  return (
    <aside className="update-banner" role="status">
      <span className="update-icon">
        <Download size={18} />
      </span>
      <div className="update-text">
        <strong>发现新版本 v{versionWithoutPrefix(manifest.version)}</strong>
        <span>当前版本 v{APP_VERSION}。下载完成后请退出软件并手动安装。</span>
        {notes.length > 0 && <span className="update-notes">{notes.join(' · ')}</span>}
      </div>
      <div className="update-actions">
        <button type="button" className="button secondary small" onClick={onDismiss}>
          稍后提醒
        </button>
        <a className="button primary small" href={manifest.downloadUrl} target="_blank" rel="noreferrer">
          下载更新
        </a>
      </div>
    </aside>
  );
}
