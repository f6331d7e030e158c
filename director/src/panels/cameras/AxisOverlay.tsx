import { useEffect, useState } from 'react';
import { axisTips } from '../../core/cameras/axisTips';
import type { Euler } from '../../core/math/rotation';
import { UNTRACKED } from '../../core/editor/editor';
import { setViewMode } from '../../core/workspace/workspaceChanges';
import { useDesk, useDeskState } from '../../frame/deskContext';

const EDGE_GAP = 20;
const EDGE_GAP_BESIDE_PANELS = 320;
const SIZE = 80;

/** How far from the view's right edge the axis gizmo's left side sits: overlays keep clear of it. */
export function axisOverlayReach(panelsShown: boolean): number {
  return (panelsShown ? EDGE_GAP_BESIDE_PANELS : EDGE_GAP) + SIZE;
}

/** The axis gizmo in the view's corner: its six tips turn the director view to look along an axis. */
export function AxisOverlay() {
  const desk = useDesk();
  const panelsShown = useDeskState((state) => !state.viewportPanelsCollapsed);
  const [rotation, setRotation] = useState<Euler>([0, 0, 0]);
  useEffect(() => desk.view.current?.viewSwitch.subscribe((view) => setRotation(view.rotation)), [desk]);

  const lookFrom = (direction: [number, number, number]) => {
    if (desk.editor.getState().viewMode !== 'director') desk.editor.apply(setViewMode('director'), UNTRACKED);
    desk.view.current?.viewSwitch.lookFrom(direction);
  };
  const tips = axisTips(rotation);
  return (
    <div className="axis-overlay" style={{ right: panelsShown ? EDGE_GAP_BESIDE_PANELS : EDGE_GAP }}>
      <svg width={SIZE} height={SIZE} aria-hidden>
        {tips.slice(0, 3).map((tip) => (
          <line key={tip.label} x1={40} y1={40} x2={tip.left + 7.5} y2={tip.top + 7.5} stroke={tip.colour} strokeWidth={2} />
        ))}
      </svg>
      {tips.map((tip, i) => (
        <button
          key={tip.label}
          type="button"
          aria-label={tip.label}
          title={tip.label}
          className={i < 3 ? 'axis-tip' : 'axis-tip axis-tip-negative'}
          style={{ left: tip.left, top: tip.top, zIndex: tip.stack, borderColor: tip.colour, background: i < 3 ? tip.colour : undefined }}
          onClick={() => lookFrom(tip.direction)}
        >
          {i < 3 ? tip.label.charAt(4) : ''}
        </button>
      ))}
    </div>
  );
}
