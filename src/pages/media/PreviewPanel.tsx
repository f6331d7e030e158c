import { Download } from 'lucide-react';
import { downloadMedia } from '../../util/download';
import { NO_MODEL_LABEL, type MediaKind } from './labOptions';
import { mediaFileName } from './mediaFileName';
import { PlaceholderScene } from './PlaceholderScene';

interface PreviewPanelProps {
  kind: MediaKind;
  previewUrl: string;
  resultUrls: readonly string[];
  ratio: string;
  model: string;
  onChoose: (url: string) => void;
}

export function PreviewPanel({ kind, previewUrl, resultUrls, ratio, model, onChoose }: PreviewPanelProps) {
  return (
    <section className="lab-panel preview-panel" aria-label="预览区域">
      <div className="preview-stage">
        {!previewUrl ? (
          <PlaceholderScene />
        ) : kind === 'video' ? (
          <video key={previewUrl} src={previewUrl} controls playsInline />
        ) : (
          <img src={previewUrl} alt="AI 生成结果" />
        )}
      </div>
      {kind === 'image' && resultUrls.length > 1 && (
        <div className="result-strip">
          {resultUrls.map((url, index) => (
            <button
              key={url}
              type="button"
              className={url === previewUrl ? 'result-thumb shown' : 'result-thumb'}
              title={`查看第 ${index + 1} 张`}
              aria-pressed={url === previewUrl}
              onClick={() => onChoose(url)}
            >
              <img src={url} alt={`生成结果 ${index + 1}`} />
            </button>
          ))}
        </div>
      )}
      <footer className="preview-foot">
        <div>
          <strong>预览区域</strong>
          <span>
            {ratio} · {model || NO_MODEL_LABEL}
          </span>
        </div>
        {previewUrl && (
          <button
            type="button"
            className="icon-button"
            title="下载素材"
            aria-label="下载素材"
            onClick={() => void downloadMedia(previewUrl, mediaFileName(previewUrl, kind, new Date()))}
          >
            <Download size={17} />
          </button>
        )}
      </footer>
    </section>
  );
}
