import { chooseRecorderFormat, recordedFileType, VIDEO_BITRATE, VIDEO_MESSAGES } from '../core/capture/videoFormats';
import { ExportCancelled, ExportError } from './exportErrors';

export interface RealTimeSource {
  canvas: HTMLCanvasElement;
  durationSeconds: number;
  /** Draws the scene at timeline time t (snapped by the caller). */
  drawAt(time: number): void;
  onProgress(fraction: number): void;
  signal: AbortSignal;
}

const CHUNK_MS = 250;

/**
 * The media recorder's real-time recording, for web views without WebCodecs:
 * the video lasts as long as the recording ran, each frame showing the scene
 * at the time that had passed when it was drawn.
 */
export async function recordFrames({ canvas, durationSeconds, drawAt, onProgress, signal }: RealTimeSource): Promise<Blob> {
  const format = typeof MediaRecorder === 'undefined' ? null : chooseRecorderFormat((candidate) => MediaRecorder.isTypeSupported(candidate));
  if (!format || typeof canvas.captureStream !== 'function') throw new ExportError(VIDEO_MESSAGES.unsupported);
  drawAt(0);
  let stream: MediaStream;
  let recorder: MediaRecorder;
  try {
    stream = canvas.captureStream(30);
  } catch {
    throw new ExportError(VIDEO_MESSAGES.unsupported);
  }
  try {
    recorder = new MediaRecorder(stream, { mimeType: format, videoBitsPerSecond: VIDEO_BITRATE, bitrateMode: 'variable' } as MediaRecorderOptions);
  } catch {
    stream.getTracks().forEach((track) => track.stop());
    throw new ExportError(VIDEO_MESSAGES.cannotStart);
  }
  const chunks: Blob[] = [];
  let failure: unknown = null;
  const stopped = new Promise<void>((resolve) => recorder.addEventListener('stop', () => resolve(), { once: true }));
  recorder.addEventListener('dataavailable', (event) => event.data.size > 0 && chunks.push(event.data));
  recorder.addEventListener('error', () => (failure = new ExportError(VIDEO_MESSAGES.encodingFailed)));
  try {
    recorder.start(CHUNK_MS);
    const started = performance.now();
    await new Promise<void>((resolve, reject) => {
      const step = () => {
        if (signal.aborted) return reject(new ExportCancelled('cancelled'));
        if (failure || recorder.state === 'inactive') return resolve();
        const time = Math.min(durationSeconds, (performance.now() - started) / 1000);
        try {
          drawAt(time);
        } catch (error) {
          return reject(error);
        }
        onProgress(durationSeconds > 0 ? time / durationSeconds : 1);
        if (time >= durationSeconds) resolve();
        else requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    if (recorder.state !== 'inactive') recorder.stop();
    await stopped;
    if (failure) throw failure;
    const file = new Blob(chunks, { type: recordedFileType(format) });
    if (file.size === 0) throw new ExportError(VIDEO_MESSAGES.empty);
    return file;
  } finally {
    if (recorder.state !== 'inactive') recorder.stop();
    stream.getTracks().forEach((track) => track.stop());
  }
}
