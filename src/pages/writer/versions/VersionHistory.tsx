import { RotateCcw } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Modal } from '../../../components/Modal';
import { fetchVersion, listVersions, type VersionEntry, type VersionPreview } from '../../../services';
import { formatDateTime } from '../../../util/dateTime';
import { userMessage } from '../../../util/failureText';
import type { WriterStore } from '../model/useWriterModel';
import { versionSource } from './versionLabels';

type Listing = { state: 'loading' } | { state: 'ready'; versions: VersionEntry[] } | { state: 'failed'; message: string };

export function VersionHistory({ model, onClose }: { model: WriterStore; onClose: () => void }) {
  const projectId = model((state) => state.projectId);
  const busy = model((state) => state.busy);
  const [listing, setListing] = useState<Listing>({ state: 'loading' });
  const [chosen, setChosen] = useState<VersionEntry | null>(null);
  const [preview, setPreview] = useState<VersionPreview | null>(null);
  const [restoring, setRestoring] = useState(false);
  const [failure, setFailure] = useState('');

  useEffect(() => {
    let current = true;
    listVersions(projectId).then(
      (versions) => current && setListing({ state: 'ready', versions }),
      (error) => current && setListing({ state: 'failed', message: `历史版本加载失败：${userMessage(error)}` }),
    );
    return () => {
      current = false;
    };
  }, [projectId]);

  useEffect(() => {
    if (!chosen) return;
    let current = true;
    setPreview(null);
    fetchVersion(projectId, chosen.id).then(
      (loaded) => current && setPreview(loaded),
      (error) => current && setFailure(`版本内容加载失败：${userMessage(error)}`),
    );
    return () => {
      current = false;
    };
  }, [projectId, chosen]);

  async function restore() {
    if (!chosen) return;
    setRestoring(true);
    setFailure('');
    try {
      await model.getState().restore(chosen.id, chosen.label);
      onClose();
    } catch (error) {
      setFailure(`恢复失败：${userMessage(error)}`);
      setRestoring(false);
    }
  }

  return (
    <Modal title="历史版本" onClose={onClose}>
      <div className="version-history">
        <div className="version-list">
          {listing.state === 'loading' && <p className="muted">正在加载历史版本…</p>}
          {listing.state === 'failed' && <p className="error-text">{listing.message}</p>}
          {listing.state === 'ready' && listing.versions.length === 0 && (
            <p className="muted">还没有历史版本。手动保存、确认规划、润色、续写和恢复之前都会留下一个版本。</p>
          )}
          {listing.state === 'ready' && (
            <ul>
              {listing.versions.map((version) => (
                <li key={version.id}>
                  <button
                    type="button"
                    className={version.id === chosen?.id ? 'version-entry active' : 'version-entry'}
                    aria-pressed={version.id === chosen?.id}
                    onClick={() => {
                      setFailure('');
                      setChosen(version);
                    }}
                  >
                    <strong>{version.label}</strong>
                    <span>{[versionSource(version.source), formatDateTime(version.createdAt)].filter((part) => part !== version.label).join(' · ')}</span>
                    <span>
                      {version.title || '全部章节'} · {version.length} 字
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
        <div className="version-preview">
          {!chosen && <p className="muted">选择左侧的一个版本，查看它保存的内容。</p>}
          {chosen && !preview && !failure && <p className="muted">正在读取版本内容…</p>}
          {preview && (
            <div className="version-text" aria-label="版本内容">
              {preview.chapters.map((chapter) => (
                <article key={chapter.id}>
                  <h3>{chapter.title}</h3>
                  <p>{chapter.content}</p>
                </article>
              ))}
            </div>
          )}
          {failure && <p className="error-text">{failure}</p>}
          <button type="button" className="button primary" disabled={!preview || restoring || busy} onClick={() => void restore()}>
            <RotateCcw size={16} />
            {restoring ? '正在恢复…' : '恢复此版本'}
          </button>
        </div>
      </div>
    </Modal>
  );
}
