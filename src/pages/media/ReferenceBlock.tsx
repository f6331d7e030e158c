import { useRef, type ChangeEvent } from 'react';
import { ImagePlus } from 'lucide-react';
import { KIND_TEXTS, type MediaKind } from './labOptions';
import { ReferenceStrip } from './ReferenceStrip';
import type { References } from './useReferences';

export function ReferenceBlock({ kind, refs }: { kind: MediaKind; refs: References }) {
  const fileInput = useRef<HTMLInputElement>(null);

  async function chosen(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    await refs.upload(input.files?.[0]);
    // Lets the same file be chosen again.
    input.value = '';
  }

  return (
    <div className="reference-block">
      <div className="reference-head">
        <span>{KIND_TEXTS[kind].referencesHeading}</span>
        <button
          type="button"
          className="button secondary small"
          disabled={refs.uploading}
          onClick={() => refs.canUpload() && fileInput.current?.click()}
        >
          <ImagePlus size={14} aria-hidden="true" />
          {refs.uploading ? '上传中…' : '添加参考图'}
        </button>
        <input ref={fileInput} type="file" accept="image/*" hidden aria-label="选择参考图" onChange={chosen} />
      </div>
      {kind === 'image' ? (
        <ReferenceStrip refs={refs} />
      ) : (
        <p className="lab-hint">{refs.firstFrame.name ? `已添加：${refs.firstFrame.name}` : '上传首帧图片，视频模型将以它作为画面起点。'}</p>
      )}
    </div>
  );
}
