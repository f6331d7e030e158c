import type { GenerateResult } from '../../services';

/** The one line under the generate button. */
export interface Note {
  text: string;
  tone: 'status' | 'error';
}

export const NO_NOTE: Note = { text: '', tone: 'status' };

export const statusNote = (text: string): Note => ({ text, tone: 'status' });
export const errorNote = (text: string): Note => ({ text, tone: 'error' });

/** The URLs a run or retry brought back: the list when there is one, else the single address. */
export function resultUrls(result: GenerateResult): string[] {
  if (result.assetUrls && result.assetUrls.length > 0) return result.assetUrls;
  return result.assetUrl ? [result.assetUrl] : [];
}

/** Without URLs the count asked for is reported, as the service files what it made anyway. */
export const imageCount = (urls: readonly string[], chosenCount: number) => urls.length || chosenCount;

export const runNote = {
  image: (count: number) => statusNote(`已生成 ${count} 张图片并保存到本机素材库。`),
  video: (taskId: string | undefined) => statusNote(`视频任务 ${taskId ?? ''} 已提交，后台会自动更新。`),
  failed: (message: string) => errorNote(`失败：${message}`),
};

export const retryNote = {
  image: (count: number) => statusNote(`已重新生成 ${count} 张图片。`),
  video: (taskId: string | undefined) => statusNote(`已重新提交视频任务 ${taskId ?? ''}。`),
  failed: (message: string) => errorNote(`重试失败：${message}`),
};

export const cancelNote = {
  done: statusNote('视频任务已取消。'),
  failed: (message: string) => errorNote(`取消失败：${message}`),
};

export const templateNote = {
  saved: (name: string) => statusNote(`已保存提示词模板“${name}”。`),
  applied: (name: string) => statusNote(`已载入提示词模板“${name}”。`),
  needsDescription: errorNote('请先填写创作描述，再保存提示词模板。'),
};

export const referenceNote = {
  failed: (message: string) => errorNote(`参考图上传失败：${message}`),
  needsProject: errorNote('请先在项目空间打开一个项目，再上传参考图。'),
};
