import { Box, ChevronDown, ChevronRight, Diamond, Spline, User, Users, Video } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { setActiveCamera } from '../../core/cameras/cameraEdits';
import { TRACKED, TRANSIENT, UNTRACKED } from '../../core/editor/editor';
import type { DirectorState } from '../../core/editor/state';
import type { TrackTarget } from '../../core/project/types';
import { selectCrowd, selectObject } from '../../core/selection/selection';
import { trackKey } from '../../core/timeline/keyframes';
import { sameTime, snapTime } from '../../core/timeline/time';
import {
  moveTimelineKeyframes,
  previewTimelineKeyframes,
  scaleTimelineKeyframes,
  setTimelineHeight,
  setTimelinePlaying,
  setTimelineTime,
  toggleTimelineKeyframes,
  MIN_TIMELINE_HEIGHT,
} from '../../core/timeline/timelineChanges';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { CurveEditor } from './CurveEditor';
import { hasKeyframeAt, timelineItems, type ItemKind, type TimelineItem, type TimelineProperty } from './timelineItems';
import { CURVE_HEIGHT, rulerTicks, wheelScroll, zoomAt } from './timelineScale';
import { TimelineToolbar } from './TimelineToolbar';
import { usePlayback } from './usePlayback';

const ITEM_ICONS: Record<ItemKind, typeof Box> = { object: Box, character: User, crowd: Users, camera: Video };
const RANGE_GRIP_PX = 8;
const FRAME = 1 / 30;
/** Keeps markers at 0 s and at the end whole inside the track area. */
const EDGE_INSET = 10;
/** Room kept above the panel for the view when it is dragged taller. */
const VIEW_RESERVE = 160;

type Drag =
  | { kind: 'time' }
  | { kind: 'keyframe'; targets: TrackTarget[]; from: number; rowKey: string }
  | { kind: 'range'; item: TimelineItem; end: 'start' | 'end'; start: number; finish: number; current: number };

const propertyKey = (item: TimelineItem, property: TimelineProperty) => `${item.key}:${property.target.property}`;

function highlightedKey(state: DirectorState): string | null {
  if (state.selectedCrowdId) return `crowd:${state.selectedCrowdId}`;
  const object = state.project.objects.find((candidate) => candidate.id === state.selectedObjectId);
  if (!object) return null;
  if (object.kind === 'camera') return object.linkedCameraId ? `camera:${object.linkedCameraId}` : null;
  return `object:${object.id}`;
}

/** Where a range drag has taken an item's keyframe times, for drawing them live. */
function remapped(time: number, drag: Extract<Drag, { kind: 'range' }>, duration: number): number {
  const newStart = drag.end === 'start' ? drag.current : drag.start;
  const newEnd = drag.end === 'end' ? drag.current : drag.finish;
  if (drag.finish - drag.start <= 0) return newStart;
  return snapTime(newStart + ((time - drag.start) / (drag.finish - drag.start)) * (newEnd - newStart), duration);
}

/** The timeline panel ("时间轴"): animatable things on the left, their keyframes over time on the right. */
export function TimelinePanel() {
  const desk = useDesk();
  const { editor } = desk;
  const project = useDeskState((state) => state.project);
  const playing = useDeskState((state) => state.timelinePlaying);
  const exporting = useDeskState((state) => state.timelineExporting);
  const highlighted = useDeskState(highlightedKey);
  const preview = useDeskState((state) => state.timelineKeyframePreview);
  const duration = project.timeline.durationSeconds;
  const items = useMemo(() => timelineItems(project), [project]);

  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const [curves, setCurves] = useState<ReadonlySet<string>>(new Set());
  const [selected, setSelected] = useState<{ rowKey: string; time: number } | null>(null);
  const [loop, setLoop] = useState(true);
  const loopRef = useRef(loop);
  loopRef.current = loop;
  const [zoom, setZoom] = useState(1);
  const [visibleWidth, setVisibleWidth] = useState(600);
  const [drag, setDrag] = useState<Drag | null>(null);
  const dragRef = useRef<Drag | null>(null);
  dragRef.current = drag;

  const tracks = useRef<HTMLDivElement>(null);
  const ruler = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const content = useRef<HTMLDivElement>(null);

  usePlayback(editor, playing, loopRef);

  useEffect(() => {
    const viewport = tracks.current!;
    const observer = new ResizeObserver(() => setVisibleWidth(viewport.clientWidth || 600));
    observer.observe(viewport);
    return () => observer.disconnect();
  }, []);

  const width = visibleWidth * zoom;
  const span = width - 2 * EDGE_INSET;
  const xOf = (t: number) => EDGE_INSET + (t / duration) * span;
  const timeAt = (clientX: number) => {
    const box = content.current!.getBoundingClientRect();
    return ((clientX - box.left - EDGE_INSET) / span) * duration;
  };

  // Wheel: Ctrl or Cmd zooms around the pointer, otherwise the tracks scroll sideways.
  const zoomRef = useRef(zoom);
  zoomRef.current = zoom;
  useEffect(() => {
    const areas = [tracks.current!, ruler.current!];
    const onWheel = (event: WheelEvent) => {
      const viewport = tracks.current!;
      event.preventDefault();
      if (event.ctrlKey || event.metaKey) {
        const box = viewport.getBoundingClientRect();
        const next = zoomAt(zoomRef.current, event.deltaY, event.clientX - box.left, viewport.scrollLeft, viewport.clientWidth);
        if (!next) return;
        setZoom(next.zoom);
        requestAnimationFrame(() => (viewport.scrollLeft = next.scrollLeft));
        return;
      }
      viewport.scrollLeft += wheelScroll(event.deltaX, event.deltaY, event.deltaMode, viewport.clientWidth);
    };
    areas.forEach((area) => area.addEventListener('wheel', onWheel, { passive: false }));
    return () => areas.forEach((area) => area.removeEventListener('wheel', onWheel));
  }, []);

  const syncScroll = () => {
    ruler.current!.scrollLeft = tracks.current!.scrollLeft;
    list.current!.scrollTop = tracks.current!.scrollTop;
  };

  // One pointer drag at a time, followed on the window so it survives leaving the panel.
  const beginDrag = (next: Drag, event: ReactPointerEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setDrag(next);
    const onMove = (move: PointerEvent) => {
      const current = dragRef.current;
      if (!current) return;
      const t = timeAt(move.clientX);
      if (current.kind === 'time') editor.apply(setTimelineTime(t), TRANSIENT);
      else if (current.kind === 'keyframe') editor.apply(previewTimelineKeyframes(current.targets, current.from, t), TRANSIENT);
      else {
        const other = current.end === 'start' ? current.finish : current.start;
        const bounded = current.end === 'start' ? Math.min(t, other - FRAME) : Math.max(t, other + FRAME);
        setDrag({ ...current, current: snapTime(bounded, duration) });
      }
    };
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      const done = dragRef.current;
      setDrag(null);
      if (!done) return;
      if (done.kind === 'keyframe') {
        const to = editor.getState().timelineKeyframePreview?.to ?? done.from;
        editor.apply(moveTimelineKeyframes(done.targets, done.from, to), TRACKED);
        setSelected({ rowKey: done.rowKey, time: editor.getState().timelineTime });
      } else if (done.kind === 'range' && done.current !== (done.end === 'start' ? done.start : done.finish)) {
        const targets = done.item.properties.map((property) => property.target);
        const newStart = done.end === 'start' ? done.current : done.start;
        const newEnd = done.end === 'end' ? done.current : done.finish;
        editor.apply(scaleTimelineKeyframes(targets, done.start, done.finish, newStart, newEnd), TRACKED);
      }
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
  };

  const stopAndSeek = (event: ReactPointerEvent) => {
    if (event.button !== 0 || exporting) return false;
    editor.apply(setTimelinePlaying(false), TRANSIENT);
    editor.apply(setTimelineTime(timeAt(event.clientX)), TRANSIENT);
    beginDrag({ kind: 'time' }, event);
    return true;
  };

  const pressKeyframe = (targets: TrackTarget[], at: number, rowKey: string) => (event: ReactPointerEvent) => {
    if (event.button !== 0 || exporting) return;
    editor.apply(setTimelinePlaying(false), TRANSIENT);
    editor.apply(setTimelineTime(at), TRANSIENT);
    setSelected({ rowKey, time: at });
    beginDrag({ kind: 'keyframe', targets, from: at, rowKey }, event);
  };

  const pressRange = (item: TimelineItem) => (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || exporting) return;
    const first = item.times[0];
    const last = item.times[item.times.length - 1];
    const targets = item.properties.map((property) => property.target);
    if (item.times.length === 1 || sameTime(first, last)) {
      pressKeyframe(targets, first, item.key)(event);
      return;
    }
    const box = event.currentTarget.getBoundingClientRect();
    const grip = Math.min(RANGE_GRIP_PX, box.width / 2);
    if (event.clientX - box.left <= grip) beginDrag({ kind: 'range', item, end: 'start', start: first, finish: last, current: first }, event);
    else if (box.right - event.clientX <= grip) beginDrag({ kind: 'range', item, end: 'end', start: first, finish: last, current: last }, event);
    else {
      event.stopPropagation();
      selectItem(item);
    }
  };

  const selectItem = (item: TimelineItem) => {
    if (item.kind === 'camera') editor.apply(setActiveCamera(item.id), UNTRACKED);
    else if (item.kind === 'crowd') editor.apply(selectCrowd(item.id), UNTRACKED);
    else editor.apply(selectObject(item.id), UNTRACKED);
  };

  const toggleIn = (set: ReadonlySet<string>, key: string) => {
    const next = new Set(set);
    if (!next.delete(key)) next.add(key);
    return next;
  };

  const resize = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const startY = event.clientY;
    const startHeight = editor.getState().timelineHeight;
    const available = (event.currentTarget.closest('.workspace') as HTMLElement | null)?.clientHeight ?? window.innerHeight;
    const onMove = (move: PointerEvent) => {
      const wanted = startHeight + (startY - move.clientY);
      editor.apply(setTimelineHeight(Math.max(MIN_TIMELINE_HEIGHT, Math.min(wanted, available - VIEW_RESERVE))), TRANSIENT);
    };
    const onUp = () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
  };

  const rangeDrag = drag?.kind === 'range' ? drag : null;
  const shownTime = (item: TimelineItem, t: number) => (rangeDrag && rangeDrag.item.key === item.key ? remapped(t, rangeDrag, duration) : t);
  const ticks = useMemo(() => rulerTicks(duration), [duration]);

  const listRows: React.ReactNode[] = [];
  const trackRows: React.ReactNode[] = [];
  for (const item of items) {
    const Icon = ITEM_ICONS[item.kind];
    const open = expanded.has(item.key);
    const active = highlighted === item.key;
    listRows.push(
      <div key={item.key} className={active ? 'timeline-row timeline-item active' : 'timeline-row timeline-item'}>
        <button type="button" className="timeline-icon-button" aria-label={`${open ? '收起' : '展开'}${item.name}`} aria-expanded={open} onClick={() => setExpanded(toggleIn(expanded, item.key))}>
          {open ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
        </button>
        <Icon size={14} aria-hidden />
        <button type="button" className="timeline-item-name" onClick={() => selectItem(item)}>
          {item.name}
        </button>
      </div>,
    );
    const times = item.times.map((t) => shownTime(item, t));
    const first = times.length ? Math.min(...times) : 0;
    const last = times.length ? Math.max(...times) : 0;
    trackRows.push(
      <div key={item.key} className={active ? 'timeline-row timeline-summary active' : 'timeline-row timeline-summary'}>
        {times.length > 0 && (
          <div
            className="timeline-range"
            role="button"
            aria-label={`选择${item.name}`}
            style={{ left: xOf(first) - 4, width: Math.max(8, xOf(last) - xOf(first) + 8) }}
            onPointerDown={pressRange(item)}
          />
        )}
      </div>,
    );
    if (!open) continue;
    for (const property of item.properties) {
      const rowKey = propertyKey(item, property);
      const curveOpen = curves.has(rowKey);
      const curveable = property.keyframes.length >= 2;
      listRows.push(
        <div key={rowKey} className="timeline-row timeline-property">
          <button
            type="button"
            className="timeline-icon-button"
            aria-label={`${curveOpen ? '收起' : '展开'}${property.label}速度曲线`}
            disabled={!curveable}
            onClick={() => setCurves(toggleIn(curves, rowKey))}
          >
            <Spline size={13} aria-hidden />
          </button>
          <span className="timeline-property-label">{property.label}</span>
          <KeyframeToggle itemName={item.name} property={property} disabled={exporting} />
        </div>,
      );
      trackRows.push(
        <div key={rowKey} className="timeline-row timeline-property-track" onPointerDown={stopAndSeek}>
          {property.keyframes.map((keyframe) => {
            const dragged = preview && sameTime(keyframe.time, preview.from) && preview.targets.some((target) => trackKey(target) === trackKey(property.target));
            const at = dragged ? preview.to : shownTime(item, keyframe.time);
            const isSelected = selected?.rowKey === rowKey && sameTime(selected.time, keyframe.time);
            return (
              <button
                key={keyframe.time}
                type="button"
                className={isSelected ? 'timeline-keyframe selected' : 'timeline-keyframe'}
                aria-label={`${keyframe.time.toFixed(2)} 秒关键帧`}
                style={{ left: xOf(at) - 6 }}
                onPointerDown={pressKeyframe([property.target], keyframe.time, rowKey)}
              />
            );
          })}
        </div>,
      );
      if (curveOpen && curveable) {
        listRows.push(
          <div key={`${rowKey}:curve`} className="timeline-row timeline-curve-label" style={{ height: CURVE_HEIGHT }}>
            速度曲线
          </div>,
        );
        trackRows.push(
          <div key={`${rowKey}:curve`} className="timeline-row timeline-curve" style={{ height: CURVE_HEIGHT }}>
            <CurveEditor
              editor={editor}
              property={property}
              duration={duration}
              width={span}
              disabled={exporting}
              selectedTime={selected?.rowKey === rowKey ? selected.time : null}
              onPressKeyframe={(at, event) => pressKeyframe([property.target], at, rowKey)(event)}
            />
          </div>,
        );
      }
    }
  }

  return (
    <div className="timeline-panel" aria-label="时间轴" role="region">
      <div className="timeline-resize" role="separator" aria-label="调整时间轴高度" title="拖动调整时间轴高度" onPointerDown={resize} />
      <TimelineToolbar loop={loop} onLoop={() => setLoop(!loop)} />
      <div className="timeline-head">
        <div className="timeline-list-head">场景轨道</div>
        <div className="timeline-ruler-viewport" ref={ruler}>
          <div className="timeline-ruler" style={{ width }} onPointerDown={stopAndSeek}>
            {ticks.map((tick) => (
              <span key={`${tick.time}:${tick.size}`} className={tick.time === duration ? `ruler-tick ${tick.size} ruler-end` : `ruler-tick ${tick.size}`} style={{ left: xOf(tick.time) }}>
                {tick.label && <span className="ruler-label">{tick.label}</span>}
              </span>
            ))}
            <PlayheadMark className="timeline-playhead-grip" xOf={xOf} />
          </div>
        </div>
      </div>
      <div className="timeline-body">
        <div
          className="timeline-list"
          ref={list}
          onWheel={(event) => (tracks.current!.scrollTop += event.deltaY)}
          // A focused row can scroll the list into view by itself; the tracks follow it.
          onScroll={() => (tracks.current!.scrollTop = list.current!.scrollTop)}
        >
          {items.length === 0 ? <p className="timeline-empty">添加角色、模型或机位后即可制作动画</p> : listRows}
        </div>
        <div className="timeline-tracks" ref={tracks} onScroll={syncScroll}>
          <div
            className="timeline-content"
            ref={content}
            style={{ width }}
            onPointerDown={(event) => event.button === 0 && editor.apply(selectObject(null), UNTRACKED)}
          >
            {trackRows}
            <PlayheadMark className="timeline-playhead" xOf={xOf} duration={duration} onPointerDown={stopAndSeek} />
          </div>
        </div>
      </div>
    </div>
  );
}

// The parts that follow the current time re-render on their own, so playback does not redraw the lists.

function KeyframeToggle({ itemName, property, disabled }: { itemName: string; property: TimelineProperty; disabled: boolean }) {
  const { editor } = useDesk();
  const keyed = useDeskState((state) => hasKeyframeAt(property, state.timelineTime));
  return (
    <button
      type="button"
      className={keyed ? 'timeline-icon-button keyframe-toggle keyed' : 'timeline-icon-button keyframe-toggle'}
      aria-label={`${itemName} ${property.label} ${keyed ? '删除' : '添加'}关键帧`}
      disabled={disabled}
      onClick={(event) => {
        editor.apply(toggleTimelineKeyframes([property.target]), TRACKED);
        event.currentTarget.blur();
      }}
    >
      <Diamond size={12} aria-hidden fill={keyed ? 'currentColor' : 'none'} />
    </button>
  );
}

/** The playhead line over the tracks (a slider when `duration` is given) or its mark on the ruler. */
function PlayheadMark({
  className,
  xOf,
  duration,
  onPointerDown,
}: {
  className: string;
  xOf(time: number): number;
  duration?: number;
  onPointerDown?(event: ReactPointerEvent): void;
}) {
  const time = useDeskState((state) => state.timelineTime);
  if (duration === undefined) return <span className={className} style={{ left: xOf(time) }} />;
  return (
    <div
      className={className}
      role="slider"
      aria-label="时间轴播放头"
      aria-valuenow={Number(time.toFixed(2))}
      aria-valuemin={0}
      aria-valuemax={duration}
      style={{ left: xOf(time) }}
      onPointerDown={onPointerDown}
    />
  );
}
