import type { Desk } from '../bridge/startDesk';
import { cameraView } from '../core/cameras/cameraView';
import { videoFileName } from '../core/capture/captureNames';
import { exportFrameCount, exportFrameTime } from '../core/capture/exportFrames';
import { VIDEO_HEIGHT, VIDEO_MESSAGES, VIDEO_WIDTH } from '../core/capture/videoFormats';
import { TRANSIENT, type Change } from '../core/editor/editor';
import type { DirectorProject } from '../core/project/types';
import { snapTime } from '../core/timeline/time';
import { encodeFrames, webCodecsAvailable } from './encodeFrames';
import { ExportCancelled, ExportError } from './exportErrors';
import { exportProgress } from './exportProgress';
import { createExportRenderer } from './exportRenderer';
import { recordFrames } from './recordFrames';

/** The scene as it stands at a time of the timeline. */
export type SceneAtTime = (project: DirectorProject, time: number) => DirectorProject;

const setExporting =
  (timelineExporting: boolean, timelinePlaying: boolean): Change =>
  (state) => ({ ...state, timelineExporting, timelinePlaying });

/**
 * Films the timeline through the active camera position into an MP4 and sends
 * it to the canvas. Failures end up in the export's error line; a cancel is not one.
 */
export async function runExport(desk: Desk, sceneAt: SceneAtTime): Promise<void> {
  const { editor } = desk;
  const start = editor.getState();
  if (start.timelineExporting) return;
  exportProgress.setState({ error: null });
  const view = desk.view.current;
  try {
    if (!view) throw new ExportError(VIDEO_MESSAGES.notReady);
    const cameraId = start.project.activeCameraId;
    const camera = start.project.cameras.find((item) => item.id === cameraId);
    if (!camera) throw new ExportError(VIDEO_MESSAGES.noCamera);

    const duration = start.project.timeline.durationSeconds;
    const frames = exportFrameCount(duration);
    const surface = createExportRenderer(view);
    const cancel = new AbortController();
    editor.apply(setExporting(true, false), TRANSIENT);
    exportProgress.setState({ done: 0, total: frames, cancel: () => cancel.abort() });
    view.holdDrawing(true);
    try {
      const drawAt = (time: number) => {
        const t = snapTime(time, duration);
        // Only the view moves to the frame's time. Moving the stored time would re-render every
        // panel that follows it for each frame, work the video never shows.
        const state = { ...editor.getState(), timelineTime: t };
        view.sync(state);
        const seen = sceneAt(state.project, t).cameras.find((item) => item.id === cameraId);
        if (!seen) throw new ExportError(VIDEO_MESSAGES.cameraGone);
        surface.draw(cameraView(seen));
      };
      const onProgress = (done: number) => exportProgress.setState({ done });
      const blob = webCodecsAvailable()
        ? await encodeFrames({ canvas: surface.canvas, frameCount: frames, drawFrame: (i) => drawAt(exportFrameTime(i)), onProgress, signal: cancel.signal })
        : await recordFrames({ canvas: surface.canvas, durationSeconds: duration, drawAt, onProgress: (f) => onProgress(Math.round(f * frames)), signal: cancel.signal });
      if (blob.size === 0 || !blob.type.startsWith('video/mp4')) throw new ExportError(VIDEO_MESSAGES.empty);
      desk.protocol.sendVideo({ blob, fileName: videoFileName(camera.name), width: VIDEO_WIDTH, height: VIDEO_HEIGHT, durationSeconds: duration });
    } finally {
      surface.dispose();
      editor.apply(setExporting(false, start.timelinePlaying), TRANSIENT);
      // A view closed meanwhile has given back its context and must not be asked to draw.
      if (desk.view.current === view) {
        view.sync(editor.getState());
        view.holdDrawing(false);
      }
      exportProgress.setState({ done: 0, total: 0, cancel: null });
    }
  } catch (error) {
    if (error instanceof ExportCancelled) return;
    // Only our own failures have a text meant for the user; anything else is the general one.
    exportProgress.setState({ error: error instanceof ExportError ? error.message : VIDEO_MESSAGES.failed });
  }
}
