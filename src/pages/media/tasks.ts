import { extractMediaUrls } from '../../services';
import type { MediaKind } from './labOptions';

/** One generation task as the service lists it. */
export interface GenerationTask {
  id: string;
  kind: MediaKind;
  model: string;
  prompt: string;
  status: string;
  progress?: number;
  result?: unknown;
  error?: string;
  createdAt: string;
  updatedAt: string;
}

const FINISHED_STATUSES = new Set(['completed', 'failed', 'cancelled']);

export function isPendingTask(task: GenerationTask): boolean {
  return !FINISHED_STATUSES.has(task.status);
}

// Task objects are reused across refreshes while they stay unchanged, so their
// media addresses are found once per change, not once per render.
const assetsByTask = new WeakMap<GenerationTask, string[]>();

/** The media addresses in a task's result, in order. */
export function taskAssets(task: GenerationTask): string[] {
  let found = assetsByTask.get(task);
  if (!found) {
    found = extractMediaUrls(task.result);
    assetsByTask.set(task, found);
  }
  return found;
}

export function taskAsset(task: GenerationTask): string {
  return taskAssets(task)[0] ?? '';
}

/** The reported progress; a missing one counts as 0. */
export function taskProgress(task: GenerationTask): number {
  return typeof task.progress === 'number' && Number.isFinite(task.progress) ? task.progress : 0;
}

/** How far a progress bar is filled: never empty, so a queued task still shows a sliver, never over full. */
export function progressBarPercent(task: GenerationTask): number {
  return Math.min(100, Math.max(4, taskProgress(task)));
}

export function progressText(task: GenerationTask): string {
  return `${taskProgress(task)}%`;
}

/** The history badge: a word for the two outcomes, the progress for everything else (cancelled too). */
export function taskBadge(task: GenerationTask): { text: string; tone: 'done' | 'failed' | 'running' } {
  if (task.status === 'completed') return { text: '已完成', tone: 'done' };
  if (task.status === 'failed') return { text: '失败', tone: 'failed' };
  return { text: progressText(task), tone: 'running' };
}

export const promptOrPlaceholder = (task: GenerationTask) => task.prompt || '未填写提示词';

export const canCancel = (task: GenerationTask) => task.kind === 'video' && isPendingTask(task);
export const canRetry = (task: GenerationTask) => task.status === 'failed' || task.status === 'cancelled';

function sameJson(left: unknown, right: unknown): boolean {
  if (left === right) return true;
  if (typeof left !== 'object' || typeof right !== 'object' || left === null || right === null) return false;
  if (Array.isArray(left) !== Array.isArray(right)) return false;
  const leftKeys = Object.keys(left);
  if (leftKeys.length !== Object.keys(right).length) return false;
  return leftKeys.every((key) => sameJson((left as Record<string, unknown>)[key], (right as Record<string, unknown>)[key]));
}

/**
 * The tasks of one kind from a list answer, reusing every task object (and the
 * list itself) that has not changed since the last answer, so an unchanged
 * refresh gives back the very same list and nothing renders again.
 */
export function tasksOfKind(received: unknown, kind: MediaKind, previous: readonly GenerationTask[]): readonly GenerationTask[] {
  const rows = Array.isArray(received) ? received : [];
  const known = new Map(previous.map((task) => [task.id, task]));
  const tasks = rows
    .filter((row): row is GenerationTask => !!row && typeof row === 'object' && (row as GenerationTask).kind === kind)
    .map((task) => {
      const old = known.get(task.id);
      return old && sameJson(old, task) ? old : task;
    });
  const unchanged = tasks.length === previous.length && tasks.every((task, index) => task === previous[index]);
  return unchanged ? previous : tasks;
}
