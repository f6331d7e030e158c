import { Ban, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { EASING_PRESETS, presetOfSegment, type EasingPreset } from '../../core/timeline/easingPresets';
import type { Keyframe } from '../../core/project/types';
import { presetPreviewPath } from './curveGeometry';

const MENU_WIDTH = 408;
const MENU_HEIGHT = 326;
const WINDOW_MARGIN = 8;

/** The menu of preset speed curves for one segment, at the pointer but inside the window. */
export function PresetMenu({
  at,
  from,
  to,
  onChoose,
  onClose,
}: {
  at: { x: number; y: number };
  from: Keyframe;
  to: Keyframe;
  onChoose(preset: EasingPreset): void;
  onClose(): void;
}) {
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const closeOutside = (event: PointerEvent) => {
      if (!menu.current?.contains(event.target as Node)) onClose();
    };
    document.addEventListener('pointerdown', closeOutside, true);
    return () => document.removeEventListener('pointerdown', closeOutside, true);
  }, [onClose]);
  const left = Math.max(WINDOW_MARGIN, Math.min(at.x, window.innerWidth - MENU_WIDTH - WINDOW_MARGIN));
  const top = Math.max(WINDOW_MARGIN, Math.min(at.y, window.innerHeight - MENU_HEIGHT - WINDOW_MARGIN));
  const active = presetOfSegment(from.easing?.outgoing, to.easing?.incoming);
  return (
    // Presses inside stay here: the track area under the menu would take them as presses on empty space.
    <div
      ref={menu}
      className="preset-menu"
      role="dialog"
      aria-label="预设曲线"
      style={{ left, top, width: MENU_WIDTH, height: MENU_HEIGHT }}
      onPointerDown={(event) => event.stopPropagation()}
    >
      <header>
        预设曲线
        <button type="button" aria-label="关闭预设曲线" onClick={onClose}>
          <X size={14} aria-hidden />
        </button>
      </header>
      <div className="preset-grid">
        {EASING_PRESETS.map((preset) => (
          <button key={preset.id} type="button" aria-pressed={preset === active} onClick={() => onChoose(preset)}>
            {preset.outgoing && preset.incoming ? (
              <svg width={48} height={48} aria-hidden>
                <path d={presetPreviewPath(preset.outgoing, preset.incoming)} />
              </svg>
            ) : (
              <Ban size={48} strokeWidth={1} aria-hidden />
            )}
            <span>{preset.label}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
