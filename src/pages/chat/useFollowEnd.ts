import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';

// Within this distance of the end the reader counts as following the answer.
const NEAR_END_PX = 48;

/**
 * Keeps a scrolling list at its end: on the next frame whenever `jumpKey`
 * changes, and as its content grows (a streaming answer, bubbles laid out
 * late) for as long as the reader has not scrolled away from the end.
 */
export function useFollowEnd(scroller: RefObject<HTMLElement | null>, content: RefObject<HTMLElement | null>, jumpKey: string) {
  const following = useRef(true);

  useEffect(() => {
    const box = scroller.current;
    const inner = content.current;
    if (!box || !inner) return;
    const onScroll = () => {
      following.current = box.scrollHeight - box.scrollTop - box.clientHeight <= NEAR_END_PX;
    };
    // Called after layout and before paint, so a grown answer never shows cut off first.
    const observer = new ResizeObserver(() => {
      if (following.current) box.scrollTop = box.scrollHeight;
    });
    box.addEventListener('scroll', onScroll, { passive: true });
    observer.observe(inner);
    return () => {
      box.removeEventListener('scroll', onScroll);
      observer.disconnect();
    };
  }, [scroller, content]);

  useLayoutEffect(() => {
    const frame = requestAnimationFrame(() => {
      const box = scroller.current;
      if (!box) return;
      following.current = true;
      box.scrollTop = box.scrollHeight;
    });
    return () => cancelAnimationFrame(frame);
  }, [scroller, jumpKey]);
}
