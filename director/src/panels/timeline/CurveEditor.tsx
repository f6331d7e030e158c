import { useState, type PointerEvent as ReactPointerEvent } from 'react';
import { TRACKED, type DirectorEditor } from '../../core/editor/editor';
import type { Keyframe, KeyframeEasing } from '../../core/project/types';
import { withIncoming, withOutgoing, type EasingPreset } from '../../core/timeline/easingPresets';
import { sameTime } from '../../core/timeline/time';
import { setTimelineKeyframeEasings } from '../../core/timeline/timelineChanges';
import { curveLayout, curvePath, handleFromPointer, handlePoint } from './curveGeometry';
import { PresetMenu } from './PresetMenu';
import type { TimelineProperty } from './timelineItems';
import { CURVE_HEIGHT } from './timelineScale';

type Side = 'incoming' | 'outgoing';
const DRAG_START_PX = 2;
const HANDLE_LABELS: Record<Side, string> = { incoming: '调整进入关键帧的速度曲线', outgoing: '调整离开关键帧的速度曲线' };

interface HandleDrag {
  index: number;
  side: Side;
  x: number;
  y: number;
  moved: boolean;
  handle?: [number, number];
}

const easingWith = (easing: KeyframeEasing | undefined, side: Side, handle: [number, number] | undefined) =>
  side === 'outgoing' ? withOutgoing(easing, handle) : withIncoming(easing, handle);

/** The speed curve of one property: keyframe dots, the selected keyframe's handles and the preset menu. */
export function CurveEditor({
  editor,
  property,
  duration,
  width,
  selectedTime,
  disabled,
  onPressKeyframe,
}: {
  editor: DirectorEditor;
  property: TimelineProperty;
  duration: number;
  width: number;
  selectedTime: number | null;
  disabled: boolean;
  onPressKeyframe(time: number, event: ReactPointerEvent): void;
}) {
  const [drag, setDrag] = useState<HandleDrag | null>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; start: number } | null>(null);
  const keyframes: Keyframe[] = property.keyframes.map((keyframe, i) =>
    drag?.handle && drag.index === i ? { ...keyframe, easing: easingWith(keyframe.easing, drag.side, drag.handle) } : keyframe,
  );
  const layout = curveLayout(keyframes, duration, width);
  const selected = selectedTime === null ? -1 : keyframes.findIndex((keyframe) => sameTime(keyframe.time, selectedTime));
  const commit = (index: number, side: Side, handle: [number, number] | undefined) => {
    const keyframe = keyframes[index];
    editor.apply(setTimelineKeyframeEasings([property.target], [{ time: keyframe.time, easing: easingWith(keyframe.easing, side, handle) }]), TRACKED);
  };

  const pressHandle = (index: number, side: Side) => (event: ReactPointerEvent<SVGCircleElement>) => {
    if (event.button !== 0 || disabled) return;
    event.stopPropagation();
    event.currentTarget.setPointerCapture(event.pointerId);
    setDrag({ index, side, x: event.clientX, y: event.clientY, moved: false });
  };
  const moveHandle = (event: ReactPointerEvent<SVGSVGElement>) => {
    if (!drag) return;
    if (!drag.moved && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < DRAG_START_PX) return;
    const box = event.currentTarget.getBoundingClientRect();
    const pointer = { x: event.clientX - box.left, y: event.clientY - box.top, width };
    setDrag({ ...drag, moved: true, handle: handleFromPointer(property.keyframes, drag.index, drag.side, pointer, duration, layout) });
  };
  const releaseHandle = () => {
    if (drag?.moved && drag.handle) commit(drag.index, drag.side, drag.handle);
    setDrag(null);
  };

  const chooseMenu = (event: ReactPointerEvent | React.MouseEvent, index: number) => {
    event.preventDefault();
    if (disabled) return;
    setMenu({ x: event.clientX, y: event.clientY, start: Math.min(index, keyframes.length - 2) });
  };
  const choosePreset = (preset: EasingPreset) => {
    if (!menu) return;
    const from = keyframes[menu.start];
    const to = keyframes[menu.start + 1];
    editor.apply(
      setTimelineKeyframeEasings(
        [property.target],
        [
          { time: from.time, easing: withOutgoing(from.easing, preset.outgoing) },
          { time: to.time, easing: withIncoming(to.easing, preset.incoming) },
        ],
      ),
      TRACKED,
    );
    setMenu(null);
  };

  const handles: Array<{ side: Side; point: [number, number] }> = [];
  if (selected > 0) handles.push({ side: 'incoming', point: handlePoint(layout.points, selected, 'incoming', keyframes[selected].easing) });
  if (selected >= 0 && selected < keyframes.length - 1) handles.push({ side: 'outgoing', point: handlePoint(layout.points, selected, 'outgoing', keyframes[selected].easing) });

  return (
    <>
      <svg className="curve-editor" width={width} height={CURVE_HEIGHT} onPointerMove={moveHandle} onPointerUp={releaseHandle} onPointerCancel={() => setDrag(null)}>
        <path className="curve-line" d={curvePath(layout.points, keyframes)} />
        {handles.map(({ side, point }) => (
          <g key={side}>
            <line className="curve-handle-line" x1={layout.points[selected][0]} y1={layout.points[selected][1]} x2={point[0]} y2={point[1]} />
            <circle
              className="curve-handle"
              role="button"
              aria-label={HANDLE_LABELS[side]}
              cx={point[0]}
              cy={point[1]}
              r={5}
              onPointerDown={pressHandle(selected, side)}
              onDoubleClick={() => !disabled && commit(selected, side, undefined)}
            />
          </g>
        ))}
        {layout.points.map(([x, y], i) => (
          <circle
            key={keyframes[i].time}
            className={i === selected ? 'curve-dot selected' : 'curve-dot'}
            role="button"
            aria-label={`${keyframes[i].time.toFixed(2)} 秒曲线关键帧`}
            cx={x}
            cy={y}
            r={5}
            onPointerDown={(event) => event.button === 0 && !disabled && onPressKeyframe(keyframes[i].time, event)}
            onContextMenu={(event) => chooseMenu(event, i)}
          />
        ))}
      </svg>
      {menu && (
        <PresetMenu at={menu} from={keyframes[menu.start]} to={keyframes[menu.start + 1]} onChoose={choosePreset} onClose={() => setMenu(null)} />
      )}
    </>
  );
}
