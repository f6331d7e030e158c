import { BufferTarget, EncodedPacket, EncodedVideoPacketSource, Mp4OutputFormat, Output } from 'mediabunny';
import { frameTimestamp } from '../core/capture/exportFrames';
import { chooseEncoderSettings, VIDEO_MESSAGES } from '../core/capture/videoFormats';
import { ExportError, throwIfCancelled } from './exportErrors';
import { uprightFrameReader, webglFramesFlipped } from './frameOrientation';
import { primeMediaFramework } from './mediaFramework';

export interface FrameSource {
  /** The surface every frame is drawn on. */
  canvas: HTMLCanvasElement;
  frameCount: number;
  /** Draws frame i on the canvas; its failure ends the export with it. */
  drawFrame(index: number): void;
  onProgress(done: number): void;
  signal: AbortSignal;
}

const KEYFRAME_INTERVAL = 60;
const MAX_QUEUED_FRAMES = 6;

export const webCodecsAvailable = () => typeof VideoEncoder !== 'undefined' && typeof VideoFrame !== 'undefined';

const pause = (ms: number) => new Promise((resume) => setTimeout(resume, ms));

/**
 * Draws and encodes every frame in turn (H.264 through WebCodecs) and muxes
 * them into an MP4: each frame carries its own exact time, however long it
 * took to draw, so the file has exactly `frameCount` frames.
 */
export async function encodeFrames({ canvas, frameCount, drawFrame, onProgress, signal }: FrameSource): Promise<Blob> {
  primeMediaFramework();
  const settings = await chooseEncoderSettings(async (config) => (await VideoEncoder.isConfigSupported(config)).supported === true);
  if (!settings) throw new ExportError(VIDEO_MESSAGES.unsupported);

  const target = new BufferTarget();
  const output = new Output({ format: new Mp4OutputFormat({ fastStart: 'in-memory' }), target });
  const track = new EncodedVideoPacketSource('avc');
  output.addVideoTrack(track, { frameRate: 30 });
  let encoderFailure: unknown = null;
  // Packets reach the muxer one after another, in the order the encoder gave them.
  let muxing: Promise<void> = Promise.resolve();
  const encoder = new VideoEncoder({
    output: (chunk, meta) => {
      muxing = muxing.then(() => track.add(EncodedPacket.fromEncodedChunk(chunk), meta));
    },
    error: (error) => (encoderFailure = error),
  });
  try {
    try {
      encoder.configure(settings);
      await output.start();
    } catch {
      throw new ExportError(VIDEO_MESSAGES.cannotStart);
    }
    const readUpright = webglFramesFlipped() ? uprightFrameReader(canvas) : null;
    const failIfBroken = () => {
      if (encoderFailure !== null || encoder.state === 'closed') throw new ExportError(VIDEO_MESSAGES.encodingFailed);
    };
    for (let index = 0; index < frameCount; index++) {
      throwIfCancelled(signal);
      failIfBroken();
      drawFrame(index);
      const timing = { timestamp: frameTimestamp(index), duration: frameTimestamp(index + 1) - frameTimestamp(index) };
      const frame = readUpright ? readUpright(timing) : new VideoFrame(canvas, timing);
      try {
        encoder.encode(frame, { keyFrame: index % KEYFRAME_INTERVAL === 0 });
      } finally {
        frame.close();
      }
      onProgress(index + 1);
      // Lets the page paint the progress and hear the cancel button, and keeps the encoder's queue short.
      do await pause(0);
      while (encoder.encodeQueueSize > MAX_QUEUED_FRAMES && !signal.aborted);
    }
    throwIfCancelled(signal);
    try {
      await encoder.flush();
      await muxing;
    } catch {
      throw new ExportError(VIDEO_MESSAGES.encodingFailed);
    }
    failIfBroken();
    await output.finalize();
  } finally {
    if (encoder.state !== 'closed') encoder.close();
    if (output.state !== 'finalized' && output.state !== 'canceled') await output.cancel().catch(() => undefined);
  }
  const bytes = target.buffer;
  if (!bytes || bytes.byteLength === 0) throw new ExportError(VIDEO_MESSAGES.empty);
  return new Blob([bytes], { type: 'video/mp4' });
}
