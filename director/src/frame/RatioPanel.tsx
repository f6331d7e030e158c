import { UNTRACKED } from '../core/editor/editor';
import { ASPECT_RATIOS } from '../core/viewport/pictureFrame';
import { setAspectRatio } from '../core/workspace/workspaceChanges';
import { useDesk, useDeskState } from './deskContext';
import type { ToolbarPopupProps } from './features';

// Each button shows a small frame of its own shape.
function ratioSwatch(value: number | null) {
  if (value === null) return { width: 18, height: 18, dashed: true };
  const longSide = 20;
  return value >= 1
    ? { width: longSide, height: longSide / value, dashed: false }
    : { width: longSide * value, height: longSide, dashed: false };
}

export function RatioPanel({ onClose }: ToolbarPopupProps) {
  const { editor } = useDesk();
  const current = useDeskState((state) => state.viewportAspectRatio);
  return (
    <div className="toolbar-popup ratio-panel" role="dialog" aria-label="比例">
      <div className="popup-title">比例</div>
      <div className="ratio-grid" role="group" aria-label="画幅比例选项">
        {ASPECT_RATIOS.map((ratio) => {
          const swatch = ratioSwatch(ratio.value);
          return (
            <button
              key={ratio.id}
              type="button"
              aria-pressed={current === ratio.id}
              onClick={() => {
                editor.apply(setAspectRatio(ratio.id), UNTRACKED);
                onClose();
              }}
            >
              <span
                className={swatch.dashed ? 'ratio-swatch dashed' : 'ratio-swatch'}
                style={{ width: swatch.width, height: swatch.height }}
                aria-hidden
              />
              {ratio.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
