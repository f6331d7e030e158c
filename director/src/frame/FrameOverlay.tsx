import { Grid3x3 } from 'lucide-react';
import { useEffect, useState, type RefObject } from 'react';
import { UNTRACKED } from '../core/editor/editor';
import { pictureFrame, type Rect } from '../core/viewport/pictureFrame';
import { toggleRuleOfThirds } from '../core/workspace/workspaceChanges';
import { useDesk, useDeskState } from './deskContext';

interface Size {
  width: number;
  height: number;
  toolbarHeight: number;
}

const REMEASURE_DELAY_MS = 60;

// The view can measure zero while the page is still being laid out (a hidden
// overlay, a window being opened); it is measured again shortly after.
function useMeasuredSize(view: RefObject<HTMLElement | null>, toolbar: RefObject<HTMLElement | null>): Size {
  const [size, setSize] = useState<Size>({ width: 0, height: 0, toolbarHeight: 0 });
  useEffect(() => {
    let retry: number | undefined;
    const measure = () => {
      window.clearTimeout(retry);
      const width = view.current?.clientWidth ?? 0;
      const height = view.current?.clientHeight ?? 0;
      const toolbarHeight = toolbar.current?.offsetHeight ?? 0;
      setSize((old) =>
        old.width === width && old.height === height && old.toolbarHeight === toolbarHeight ? old : { width, height, toolbarHeight },
      );
      if (width === 0 || height === 0) retry = window.setTimeout(measure, REMEASURE_DELAY_MS);
    };
    const observer = new ResizeObserver(measure);
    if (view.current) observer.observe(view.current);
    if (toolbar.current) observer.observe(toolbar.current);
    measure();
    return () => {
      observer.disconnect();
      window.clearTimeout(retry);
    };
  }, [view, toolbar]);
  return size;
}

/** The chosen picture ratio drawn over the 3D view, with an optional rule-of-thirds guide. */
export function FrameOverlay({ viewRef, toolbarRef }: { viewRef: RefObject<HTMLElement | null>; toolbarRef: RefObject<HTMLElement | null> }) {
  const { editor } = useDesk();
  const ratio = useDeskState((state) => state.viewportAspectRatio);
  const thirds = useDeskState((state) => state.viewportRuleOfThirdsEnabled);
  const sidebarsShown = useDeskState((state) => !state.viewportPanelsCollapsed);
  const timelineHeight = useDeskState((state) => (state.timelineOpen ? state.timelineHeight : 0));
  const size = useMeasuredSize(viewRef, toolbarRef);

  const frame = pictureFrame(
    { viewWidth: size.width, viewHeight: size.height, toolbarHeight: size.toolbarHeight, sidebarsShown, timelineHeight },
    ratio,
  );
  if (!frame) return null;
  return (
    <div className="frame-overlay">
      <FrameMask frame={frame} size={size} />
      <div className="picture-frame" aria-label="视口画幅框" style={rectStyle(frame)}>
        {thirds && (
          <div className="thirds-guide" aria-label="九宫格辅助线">
            <span style={{ left: '33.3333%' }} className="thirds-line vertical" />
            <span style={{ left: '66.6667%' }} className="thirds-line vertical" />
            <span style={{ top: '33.3333%' }} className="thirds-line horizontal" />
            <span style={{ top: '66.6667%' }} className="thirds-line horizontal" />
          </div>
        )}
        <button
          type="button"
          className="thirds-toggle"
          aria-pressed={thirds}
          aria-label={thirds ? '关闭九宫格辅助线' : '开启九宫格辅助线'}
          title={thirds ? '关闭九宫格辅助线' : '开启九宫格辅助线'}
          onClick={() => editor.apply(toggleRuleOfThirds, UNTRACKED)}
        >
          <Grid3x3 size={14} aria-hidden />
        </button>
      </div>
    </div>
  );
}

const rectStyle = ({ left, top, width, height }: Rect) => ({ left, top, width, height });

// Four bands around the frame, so the frame itself stays unblurred.
function FrameMask({ frame, size }: { frame: Rect; size: Size }) {
  const right = frame.left + frame.width;
  const bottom = frame.top + frame.height;
  const bands: Rect[] = [
    { left: 0, top: 0, width: size.width, height: frame.top },
    { left: 0, top: bottom, width: size.width, height: Math.max(0, size.height - bottom) },
    { left: 0, top: frame.top, width: frame.left, height: frame.height },
    { left: right, top: frame.top, width: Math.max(0, size.width - right), height: frame.height },
  ];
  return (
    <div className="frame-mask" aria-label="视口画幅遮罩">
      {bands.map((band, index) => (
        <div key={index} className="frame-mask-band" style={rectStyle(band)} />
      ))}
    </div>
  );
}
