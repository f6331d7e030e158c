export const VIDEO_WIDTH = 1280;
export const VIDEO_HEIGHT = 720;
export const VIDEO_BITRATE = 6_000_000;

/** Failures of a video export, as the user reads them. */
export const VIDEO_MESSAGES = {
  notReady: '视频导出尚未准备好',
  noCamera: '请先选择一个机位',
  cameraGone: '导出机位已不存在',
  unsupported: '当前环境不支持 H.264 MP4 录制',
  cannotStart: '当前环境无法启动 H.264 MP4 编码',
  encodingFailed: '视频编码失败',
  empty: '视频编码结果为空',
  failed: '视频导出失败',
} as const;

/**
 * H.264 profiles that take 1280 × 720, best first: Constrained Baseline 3.1
 * (plays everywhere), then High 4.0. Level 3.0 is too low for 720p and is refused.
 */
export const ENCODER_CODECS = ['avc1.42E01F', 'avc1.640028'] as const;

export interface EncoderSettings {
  codec: string;
  width: number;
  height: number;
  bitrate: number;
  bitrateMode: 'variable';
  framerate: number;
  avc: { format: 'avc' };
}

export const encoderSettings = (codec: string): EncoderSettings => ({
  codec,
  width: VIDEO_WIDTH,
  height: VIDEO_HEIGHT,
  bitrate: VIDEO_BITRATE,
  bitrateMode: 'variable',
  framerate: 30,
  avc: { format: 'avc' },
});

/** The first codec the platform says it can encode at our size, or null. */
export async function chooseEncoderSettings(isSupported: (settings: EncoderSettings) => Promise<boolean>): Promise<EncoderSettings | null> {
  for (const codec of ENCODER_CODECS) {
    const settings = encoderSettings(codec);
    if (await isSupported(settings).catch(() => false)) return settings;
  }
  return null;
}

/** Media-recorder formats, best first, for web views without WebCodecs. */
export const RECORDER_FORMATS = ['video/mp4;codecs=avc1.42E01E', 'video/mp4;codecs=avc1', 'video/mp4'] as const;

export const chooseRecorderFormat = (isSupported: (format: string) => boolean): string | null =>
  RECORDER_FORMATS.find((format) => isSupported(format)) ?? null;

/** The file type of a recording: the format without its parameters. */
export const recordedFileType = (format: string): string => format.split(';')[0];
