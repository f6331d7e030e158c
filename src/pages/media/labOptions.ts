import type { MediaKind } from '../../services';

export type { MediaKind };

export const DEFAULT_DESCRIPTION = '雨夜的东方未来都市，年轻女记者站在旧邮局门口，电影感，强烈轮廓光';

export const RATIOS = ['16:9', '9:16', '1:1', '4:3'] as const;
export const DEFAULT_RATIO = '16:9';

export interface Choice<Value> {
  value: Value;
  label: string;
}

export type Quality = 'standard' | 'hd';
export type Style = 'vivid' | 'natural';

export const IMAGE_COUNTS: ReadonlyArray<Choice<number>> = [1, 2, 3, 4].map((value) => ({ value, label: `${value} 张` }));
export const QUALITIES: ReadonlyArray<Choice<Quality>> = [
  { value: 'standard', label: '标准' },
  { value: 'hd', label: '高清' },
];
export const STYLES: ReadonlyArray<Choice<Style>> = [
  { value: 'vivid', label: '强化表现' },
  { value: 'natural', label: '自然写实' },
];
export const VIDEO_SECONDS: ReadonlyArray<Choice<number>> = [4, 6, 8, 10, 12].map((value) => ({ value, label: `${value} 秒` }));
export const CAMERA_MOTIONS: ReadonlyArray<Choice<string>> = [
  { value: 'slow_push_in', label: '缓慢推进' },
  { value: 'pan_left', label: '向左摇摄' },
  { value: 'pan_right', label: '向右摇摄' },
  { value: 'orbit', label: '环绕主体' },
  { value: 'handheld_follow', label: '手持跟随' },
  { value: 'locked_off', label: '固定机位' },
];

const OUTPUT_SIZES: Record<string, string> = {
  '16:9': '1280 × 720',
  '9:16': '720 × 1280',
  '1:1': '1024 × 1024',
  '4:3': '1440 × 1080',
};

/** The video size shown for a ratio; the service picks the real one, so it is never sent. */
export function outputSizeFor(ratio: string): string {
  return OUTPUT_SIZES[ratio] ?? '跟随画面比例';
}

/** The options the user picks on the left panel, before the prompt side. */
export interface LabOptions {
  ratio: string;
  count: number;
  quality: Quality;
  style: Style;
  seconds: number;
  cameraMotion: string;
}

export const DEFAULT_OPTIONS: LabOptions = {
  ratio: DEFAULT_RATIO,
  count: 1,
  quality: 'standard',
  style: 'vivid',
  seconds: 6,
  cameraMotion: 'slow_push_in',
};

export interface KindTexts {
  title: string;
  subtitle: string;
  historyLine: string;
  referencesHeading: string;
  templateNamePrefix: string;
  referenceNamePrefix: string;
}

export const KIND_TEXTS: Record<MediaKind, KindTexts> = {
  image: {
    title: '图片生成',
    subtitle: '创建角色、场景和分镜视觉资产。',
    historyLine: '支持批量生成、结果对比、缩略图和本地素材历史。',
    referencesHeading: '参考图（可多选）',
    templateNamePrefix: '图片模板 ',
    referenceNamePrefix: '生图参考 · ',
  },
  video: {
    title: '视频生成',
    subtitle: '将分镜和关键帧转换成动态镜头。',
    historyLine: '视频任务由本地服务自动轮询，完成后会自动落盘到素材库；失败可重试。',
    referencesHeading: '首帧参考图',
    templateNamePrefix: '视频模板 ',
    referenceNamePrefix: '视频参考 · ',
  },
};

export const NO_MODEL_LABEL = '未设置模型';
