import { useEffect, type RefObject } from 'react';
import { TRANSIENT, type DirectorEditor } from '../../core/editor/editor';
import { playbackStep, startPlayback } from '../../core/timeline/playback';
import { setTimelinePlaying, setTimelineTime } from '../../core/timeline/timelineChanges';

/**
 * Plays the timeline while `playing` is set and the panel is shown; each start (or re-showing
 * of the panel) counts from the current time and the clock of that moment.
 */
export function usePlayback(editor: DirectorEditor, playing: boolean, loop: RefObject<boolean>) {
  useEffect(() => {
    if (!playing) return;
    const state = editor.getState();
    const duration = () => editor.getState().project.timeline.durationSeconds;
    const started = startPlayback(state.timelineTime, duration(), performance.now());
    let clock = started.clock;
    if (started.time !== state.timelineTime) editor.apply(setTimelineTime(started.time, false), TRANSIENT);
    let frame = requestAnimationFrame(function step(now) {
      const next = playbackStep(clock, now, duration(), loop.current);
      if (next) {
        clock = next.clock;
        editor.apply(setTimelineTime(next.time, false), TRANSIENT);
        if (next.stop) {
          editor.apply(setTimelinePlaying(false), TRANSIENT);
          return;
        }
      }
      frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [editor, playing, loop]);
}
