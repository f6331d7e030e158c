import type { ModelCategory } from '../../services';

export const CATEGORY_LABELS: Record<ModelCategory, string> = {
  chat: '对话 / 文本',
  image: '图片生成',
  video: '视频生成',
  audio: '音频',
  embedding: '向量 / 检索',
  moderation: '安全审核',
  other: '其他模型',
};
