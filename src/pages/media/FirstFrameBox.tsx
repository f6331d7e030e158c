import { ImageIcon } from 'lucide-react';
import type { References } from './useReferences';

export function FirstFrameBox({ refs }: { refs: References }) {
  const { firstFrame } = refs;
  return (
    <div className="first-frame">
      <div className="first-frame-head">
        <span>首帧状态</span>
        {firstFrame.url && (
          <button type="button" className="button secondary small" onClick={refs.clearFirstFrame}>
            移除
          </button>
        )}
      </div>
      {firstFrame.preview ? (
        <img src={firstFrame.preview} alt="视频参考图" />
      ) : (
        <div className="first-frame-empty">
          <ImageIcon size={22} aria-hidden="true" />
          <span>未添加首帧参考图</span>
        </div>
      )}
    </div>
  );
}
