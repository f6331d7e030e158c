export const ROW_HEIGHT = 28;
export const CURVE_HEIGHT = 92;
export const MAX_ZOOM = 8;
const ZOOM_RATE = 0.0015;
const LINE_PX = 16;

export interface RulerTick {
  time: number;
  label: string | null;
  /** Major ticks carry a label; half and tenth marks are shorter. */
  size: 'major' | 'half' | 'tenth';
}

/** Seconds between labelled ticks: longer timelines get wider steps. */
export function rulerStep(duration: number): number {
  if (duration <= 12) return 1;
  if (duration <= 30) return 2;
  if (duration <= 60) return 5;
  return 10;
}

const label = (time: number) => `${Number(time.toFixed(2))}s`;

export function rulerTicks(duration: number): RulerTick[] {
  const step = rulerStep(duration);
  const ticks: RulerTick[] = [];
  const tenths = Math.floor((duration / step) * 10 + 1e-9);
  for (let i = 0; i <= tenths; i += 1) {
    const time = (i * step) / 10;
    if (i % 10 === 0) ticks.push({ time, label: label(time), size: 'major' });
    else ticks.push({ time, label: null, size: i % 5 === 0 ? 'half' : 'tenth' });
  }
  const onStep = Math.abs(duration / step - Math.round(duration / step)) < 1e-9;
  if (!onStep) {
    if (Math.abs(ticks[ticks.length - 1].time - duration) < 1e-9) ticks.pop();
    ticks.push({ time: duration, label: label(duration), size: 'major' });
  }
  return ticks;
}

/**
 * Ctrl or Cmd with the wheel zooms around the pointer: the time under it stays put. Returns
 * null when the zoom would barely change.
 */
export function zoomAt(zoom: number, deltaY: number, pointerX: number, scrollLeft: number, visibleWidth: number): { zoom: number; scrollLeft: number } | null {
  const next = Math.min(Math.max(zoom * Math.exp(-ZOOM_RATE * deltaY), 1), MAX_ZOOM);
  if (Math.abs(next - zoom) < 0.001) return null;
  const fraction = (scrollLeft + pointerX) / (visibleWidth * zoom);
  return { zoom: next, scrollLeft: Math.max(0, fraction * visibleWidth * next - pointerX) };
}

/** Horizontal scroll distance of a plain wheel turn, in pixels. */
export function wheelScroll(deltaX: number, deltaY: number, deltaMode: number, visibleWidth: number): number {
  const delta = Math.abs(deltaX) > Math.abs(deltaY) ? deltaX : deltaY;
  if (deltaMode === 1) return delta * LINE_PX;
  if (deltaMode === 2) return delta * visibleWidth;
  return delta;
}
