import { apiRequest } from '../api';
import { extractMediaUrls } from './mediaUrls';
import {
  GenerationCancelledError,
  IMAGE_ANSWER_EMPTY_ERROR,
  IMAGE_CANCELLED_ERROR,
  IMAGE_FAILED_ERROR,
  IMAGE_POLL_LIMIT,
  IMAGE_TASK_EMPTY_ERROR,
  POLL_INTERVAL_MS,
  VIDEO_FAILED_ERROR,
  VIDEO_POLL_LIMIT,
  VIDEO_STILL_RUNNING_ERROR,
  imageAnswerNeedsPolling,
  imagePollVerdict,
  imageTaskId,
  immediateImageAssetId,
  immediateImageTaskId,
  polledImageAssetId,
  taskErrorMessage,
  taskMediaUrls,
  videoAssetId,
  videoRoundVerdict,
  videoTaskId,
  type MediaAnswer,
} from './mediaTask';
import type { CallerSettings, GenerateResult, ImageGenerationOptions, MediaKind, VideoGenerationOptions } from './types';

const wait = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

function refreshTask(taskId: string): Promise<MediaAnswer> {
  return apiRequest<MediaAnswer>(`/tasks/${encodeURIComponent(taskId)}/refresh`);
}

function withoutUnset(options: object): Record<string, unknown> {
  return Object.fromEntries(Object.entries(options).filter(([, value]) => value !== undefined));
}

async function finishImage(answer: MediaAnswer): Promise<GenerateResult> {
  if (imagePollVerdict(answer) === 'cancelled') throw new GenerationCancelledError(taskErrorMessage(answer, IMAGE_CANCELLED_ERROR));
  if (!imageAnswerNeedsPolling(answer)) {
    const urls = extractMediaUrls(answer);
    if (urls.length === 0) throw new Error(IMAGE_ANSWER_EMPTY_ERROR);
    return {
      assetUrl: urls[0],
      assetUrls: urls,
      assetId: immediateImageAssetId(answer),
      taskId: immediateImageTaskId(answer),
      mode: 'live',
    };
  }

  const taskId = imageTaskId(answer);
  let latest = answer;
  for (let poll = 0; poll < IMAGE_POLL_LIMIT; poll += 1) {
    await wait(POLL_INTERVAL_MS);
    latest = await refreshTask(taskId);
    const verdict = imagePollVerdict(latest);
    if (verdict === 'failed') throw new Error(taskErrorMessage(latest, IMAGE_FAILED_ERROR));
    if (verdict === 'cancelled') throw new GenerationCancelledError(taskErrorMessage(latest, IMAGE_CANCELLED_ERROR));
    if (verdict === 'completed') break;
  }
  const urls = taskMediaUrls(latest);
  if (urls.length === 0) throw new Error(IMAGE_TASK_EMPTY_ERROR);
  return { assetUrl: urls[0], assetUrls: urls, assetId: polledImageAssetId(latest), taskId, mode: 'live' };
}

async function finishVideo(answer: MediaAnswer): Promise<GenerateResult> {
  const taskId = videoTaskId(answer);
  if (!taskId) return { mode: 'live' };

  let latest = answer;
  for (let round = 0; round < VIDEO_POLL_LIMIT; round += 1) {
    const verdict = videoRoundVerdict(latest);
    if (verdict.kind === 'ready') return { assetUrl: verdict.url, assetId: videoAssetId(latest), taskId, mode: 'live' };
    if (verdict.kind === 'failed') throw new Error(taskErrorMessage(latest, VIDEO_FAILED_ERROR));
    if (verdict.kind === 'completed') break;
    await wait(POLL_INTERVAL_MS);
    latest = await refreshTask(taskId);
  }
  const [url] = taskMediaUrls(latest);
  if (!url) throw new Error(VIDEO_STILL_RUNNING_ERROR);
  return { assetUrl: url, assetId: videoAssetId(latest), taskId, mode: 'live' };
}

/**
 * Starts an image or video generation on the service and waits for its task
 * within the polling bounds. Neither the request nor the polling can be
 * cancelled: the task lives on the service whatever the page does.
 */
export async function generateMedia(
  _settings: CallerSettings,
  kind: MediaKind,
  prompt: string,
  ratio = '16:9',
  projectId?: string,
  options: ImageGenerationOptions | VideoGenerationOptions = {},
): Promise<GenerateResult> {
  const answer = await apiRequest<MediaAnswer>(`/ai/${kind}`, {
    method: 'POST',
    json: { prompt, ratio, ...(projectId ? { projectId } : {}), ...withoutUnset(options) },
  });
  return kind === 'image' ? finishImage(answer) : finishVideo(answer);
}
