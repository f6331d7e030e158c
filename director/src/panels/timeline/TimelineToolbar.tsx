import { Pause, Play, Repeat, KeyRound, Film } from 'lucide-react';
import { useEffect, useState, type MouseEvent } from 'react';
import { useStore } from 'zustand';
import { TRACKED, TRANSIENT } from '../../core/editor/editor';
import { setTimelineDuration, setTimelinePlaying, toggleTimelineAutoKey } from '../../core/timeline/timelineChanges';
import { exportProgress } from '../../export/exportProgress';
import { useDesk, useDeskState } from '../../frame/deskContext';
import { deskFeatures } from '../../frame/features';

// Keyboard focus goes back to the page, so Space keeps toggling playback after a click.
const blurAfter = (run: () => void) => (event: MouseEvent<HTMLButtonElement>) => {
  run();
  event.currentTarget.blur();
};

/** Playback, auto-key, loop, time and duration, and the video export of the timeline panel. */
export function TimelineToolbar({ loop, onLoop }: { loop: boolean; onLoop(): void }) {
  const desk = useDesk();
  const { editor } = desk;
  const playing = useDeskState((state) => state.timelinePlaying);
  const exporting = useDeskState((state) => state.timelineExporting);
  const autoKey = useDeskState((state) => state.timelineAutoKey);
  const time = useDeskState((state) => state.timelineTime);
  const duration = useDeskState((state) => state.project.timeline.durationSeconds);
  const hasActiveCamera = useDeskState((state) => state.project.cameras.some((camera) => camera.id === state.project.activeCameraId));
  const [durationText, setDurationText] = useState(duration.toFixed(2));
  // The export keeps its own failure, in words meant for the user.
  const exportError = useStore(exportProgress, (progress) => progress.error);
  useEffect(() => setDurationText(duration.toFixed(2)), [duration]);

  const commitDuration = () => {
    const typed = Number(durationText);
    if (durationText.trim() !== '' && Number.isFinite(typed) && typed > 0) editor.apply(setTimelineDuration(typed), TRACKED);
    setDurationText(editor.getState().project.timeline.durationSeconds.toFixed(2));
  };
  const { exportVideo } = deskFeatures;
  const runExport = () => void exportVideo?.(desk);

  return (
    <div className="timeline-toolbar">
      <button type="button" className="timeline-button" disabled={exporting} onClick={blurAfter(() => editor.apply(setTimelinePlaying(!playing), TRANSIENT))}>
        {playing ? <Pause size={14} aria-hidden /> : <Play size={14} aria-hidden />}
        {playing ? '暂停' : '播放'}
      </button>
      <button type="button" className="timeline-button" aria-pressed={autoKey} onClick={blurAfter(() => editor.apply(toggleTimelineAutoKey, TRANSIENT))}>
        <KeyRound size={14} aria-hidden />
        自动帧
      </button>
      <button type="button" className="timeline-button" aria-pressed={loop} onClick={blurAfter(onLoop)}>
        <Repeat size={14} aria-hidden />
        循环播放
      </button>
      <span className="timeline-time" aria-label="当前时间">
        {time.toFixed(2)}
      </span>
      <label className="timeline-duration">
        <input
          type="text"
          inputMode="decimal"
          aria-label="时间轴时长"
          value={durationText}
          disabled={exporting}
          onChange={(event) => setDurationText(event.currentTarget.value)}
          onBlur={commitDuration}
          onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
        />
        s
      </label>
      <span className="timeline-spacer" />
      {exportError && (
        <span className="timeline-error" role="alert">
          {exportError}
        </span>
      )}
      <button type="button" className="timeline-button timeline-export" disabled={exporting || !hasActiveCamera || !exportVideo} onClick={blurAfter(runExport)}>
        <Film size={14} aria-hidden />
        {exporting ? '正在导出…' : '导出视频到画布'}
      </button>
    </div>
  );
}
