// Frame timing on the page: the time between consecutive animation frames,
// which includes everything the page did for the frame before.

export interface FrameStats {
  frames: number;
  p50: number;
  p95: number;
  max: number;
}

export function stats(intervals: number[]): FrameStats {
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
  const round = (value: number) => Math.round(value * 10) / 10;
  return { frames: sorted.length, p50: round(at(0.5)), p95: round(at(0.95)), max: round(sorted.at(-1) ?? 0) };
}

/** Calls `step` every frame for `ms` milliseconds and reports the frame times. */
export function animate(ms: number, step: (elapsed: number) => void): Promise<FrameStats> {
  return new Promise((resolve) => {
    const intervals: number[] = [];
    let start = 0;
    let last = 0;
    const frame = (now: number) => {
      if (!start) start = last = now;
      else intervals.push(now - last);
      last = now;
      if (now - start >= ms) return resolve(stats(intervals));
      step(now - start);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

/** Records frame times until the returned function is called. */
export function recordFrames(): () => FrameStats {
  const intervals: number[] = [];
  let last = 0;
  let running = true;
  const frame = (now: number) => {
    if (last) intervals.push(now - last);
    last = now;
    if (running) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  return () => {
    running = false;
    return stats(intervals);
  };
}

/** Resolves after the next frame has been painted. */
export function painted(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/** The same pan and zoom path for both pages: across the plane, zooming out and back in. */
export function tourViewport(elapsed: number, duration: number) {
  const t = elapsed / duration;
  const zoom = 0.6 - 0.45 * Math.sin(Math.PI * t);
  return { x: -t * 9000 * zoom, y: -t * 5000 * zoom, zoom };
}

export interface BenchApi {
  /** The graph as the service stores it. */
  graphText(): string;
  /** Renders the graph from its stored text; resolves with the milliseconds until it was painted. */
  load(text: string): Promise<number>;
  tour(ms: number): Promise<FrameStats>;
  /** Moves the view (only our page has it: for looking at the canvas, not for timing). */
  setView?(viewport: { x: number; y: number; zoom: number }): void;
  /** Selects nodes for a drag and answers the window point of one of them. */
  selectForDrag(count: number): Promise<{ x: number; y: number }>;
  startFrames(): void;
  stopFrames(): FrameStats;
  /** Makes `count` recorded edits; answers how many entries the history holds. */
  edits(count: number): Promise<number>;
}

declare global {
  interface Window {
    bench: BenchApi;
  }
}
