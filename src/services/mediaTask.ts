import { extractMediaUrls } from './mediaUrls';

export const POLL_INTERVAL_MS = 2000;
export const IMAGE_POLL_LIMIT = 90;
export const VIDEO_POLL_LIMIT = 45;

export const IMAGE_FAILED_ERROR = '图片生成失败';
export const IMAGE_TASK_EMPTY_ERROR = '图片任务完成但未返回可用图片';
export const IMAGE_ANSWER_EMPTY_ERROR = '图片接口未返回 url 或 b64_json';
export const IMAGE_CANCELLED_ERROR = '图片任务已取消';
export const VIDEO_FAILED_ERROR = '视频生成失败';
export const VIDEO_STILL_RUNNING_ERROR = '视频仍在生成，请稍后查看任务记录';

const IMAGE_WORKING_STATUSES = new Set(['running', 'queued', 'processing', 'submitted', 'in_progress']);
const VIDEO_FINAL_STATUSES = new Set(['completed', 'failed', 'cancelled', 'canceled']);
const CANCELLED_STATUSES = new Set(['cancelled', 'canceled']);

/**
 * A generation whose task was cancelled (in the media lab, say). Stopping is
 * not a failure: callers may end quietly when they see this error.
 */
export class GenerationCancelledError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'GenerationCancelledError';
  }
}

/** A generation answer or task as the service returns it; only these members are read. */
export interface MediaAnswer {
  localTaskId?: unknown;
  id?: unknown;
  task_id?: unknown;
  data?: unknown;
  status?: unknown;
  error?: unknown;
  result?: unknown;
}

function firstPresent(...values: unknown[]): string {
  const found = values.find((value) => (typeof value === 'string' && value !== '') || typeof value === 'number');
  return found === undefined ? '' : String(found);
}

function member(value: unknown, name: string): unknown {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>)[name] : undefined;
}

function firstItem(list: unknown): unknown {
  return Array.isArray(list) ? list[0] : undefined;
}

function statusOf(answer: MediaAnswer): string {
  return typeof answer.status === 'string' ? answer.status.toLowerCase() : '';
}

function optionalText(value: unknown): string | undefined {
  return value === undefined || value === null || value === '' ? undefined : String(value);
}

export function imageTaskId(answer: MediaAnswer): string {
  return firstPresent(answer.localTaskId, answer.id, answer.task_id, member(answer.data, 'task_id'));
}

/** Task id reported with an image answer that needed no waiting. */
export function immediateImageTaskId(answer: MediaAnswer): string | undefined {
  return firstPresent(answer.localTaskId, answer.id) || undefined;
}

export function videoTaskId(answer: MediaAnswer): string {
  return firstPresent(answer.localTaskId, answer.id, answer.task_id, member(answer.data, 'id'));
}

/** A task's media: those of its `result`, or of the whole task when it has none. */
export function taskMediaUrls(task: MediaAnswer): string[] {
  return extractMediaUrls(task.result ?? task);
}

export function taskErrorMessage(task: MediaAnswer, fallback: string): string {
  return typeof task.error === 'string' && task.error ? task.error : fallback;
}

/** An image answer is waited for only when it is a task that is still working and brought no image. */
export function imageAnswerNeedsPolling(answer: MediaAnswer): boolean {
  return extractMediaUrls(answer).length === 0 && imageTaskId(answer) !== '' && IMAGE_WORKING_STATUSES.has(statusOf(answer));
}

export type ImagePollVerdict = 'failed' | 'cancelled' | 'completed' | 'working';

export function imagePollVerdict(task: MediaAnswer): ImagePollVerdict {
  const status = statusOf(task);
  if (status === 'failed') return 'failed';
  if (CANCELLED_STATUSES.has(status)) return 'cancelled';
  if (status === 'completed') return 'completed';
  return 'working';
}

/** Asset id of a polled image task (`result.data[0].asset_id`). */
export function polledImageAssetId(task: MediaAnswer): string | undefined {
  return optionalText(member(firstItem(member(task.result, 'data')), 'asset_id'));
}

/** Asset id of an immediate image answer (`data[0].asset_id`). */
export function immediateImageAssetId(answer: MediaAnswer): string | undefined {
  return optionalText(member(firstItem(answer.data), 'asset_id'));
}

export type VideoRoundVerdict =
  | { kind: 'ready'; url: string }
  | { kind: 'completed' }
  | { kind: 'failed' }
  | { kind: 'working' };

export function videoRoundVerdict(task: MediaAnswer): VideoRoundVerdict {
  const [url] = taskMediaUrls(task);
  if (url) return { kind: 'ready', url };
  const status = statusOf(task);
  if (!VIDEO_FINAL_STATUSES.has(status)) return { kind: 'working' };
  return status === 'completed' ? { kind: 'completed' } : { kind: 'failed' };
}

export function videoAssetId(task: MediaAnswer): string | undefined {
  return optionalText(member(task.result, 'asset_id'));
}
