import type { MediaKind } from './labOptions';
import { isPendingTask, taskAssets, tasksOfKind, type GenerationTask } from './tasks';

/** What the right side of the page shows: the task list, the preview and the open detail. */
export interface LabView {
  tasks: readonly GenerationTask[];
  detail: GenerationTask | null;
  previewUrl: string;
  resultUrls: readonly string[];
  /** Tasks seen under way at the last refresh; one of them finishing is shown at once. */
  watched: ReadonlySet<string>;
}

export const emptyView: LabView = { tasks: [], detail: null, previewUrl: '', resultUrls: [], watched: new Set() };

export type LabViewAction =
  | { type: 'tasksReceived'; kind: MediaKind; rows: unknown }
  /** The list answer was the same text as the last one: only the empty-preview rule can apply. */
  | { type: 'tasksUnchanged' }
  /** A run or retry came back; `keepPreview` keeps the old preview when it brought nothing. */
  | { type: 'resultShown'; urls: readonly string[]; taskId?: string; keepPreview: boolean }
  | { type: 'previewChosen'; url: string }
  | { type: 'taskOpened'; task: GenerationTask }
  | { type: 'detailClosed' };

function withResult(view: LabView, urls: readonly string[]): LabView {
  return { ...view, resultUrls: urls, previewUrl: urls[0] };
}

function sameIds(left: ReadonlySet<string>, right: ReadonlySet<string>): boolean {
  return left.size === right.size && [...left].every((id) => right.has(id));
}

function afterRefresh(view: LabView, tasks: readonly GenerationTask[]): LabView {
  const detail = view.detail ? (tasks.find((task) => task.id === view.detail!.id) ?? view.detail) : null;
  const watched = new Set(tasks.filter(isPendingTask).map((task) => task.id));

  // A task the user has been waiting for lands in the preview by itself; an
  // empty preview takes the newest media in the list. Otherwise the preview
  // stays what the user chose.
  const finished = tasks.find((task) => view.watched.has(task.id) && task.status === 'completed' && taskAssets(task).length > 0);
  const filler = finished ?? (view.previewUrl ? undefined : tasks.find((task) => taskAssets(task).length > 0));

  if (tasks === view.tasks && detail === view.detail && !filler && sameIds(watched, view.watched)) return view;
  const next = { ...view, tasks, detail, watched };
  return filler ? withResult(next, taskAssets(filler)) : next;
}

export function labViewReducer(view: LabView, action: LabViewAction): LabView {
  switch (action.type) {
    case 'tasksReceived':
      return afterRefresh(view, tasksOfKind(action.rows, action.kind, view.tasks));
    case 'tasksUnchanged':
      return afterRefresh(view, view.tasks);
    case 'resultShown': {
      // The page has shown this task's result itself; its finishing is no news.
      const watched = new Set(view.watched);
      if (action.taskId) watched.delete(action.taskId);
      if (action.urls.length > 0) return withResult({ ...view, watched }, action.urls);
      return { ...view, watched, resultUrls: [], previewUrl: action.keepPreview ? view.previewUrl : '' };
    }
    case 'previewChosen':
      return { ...view, previewUrl: action.url };
    case 'taskOpened': {
      const urls = taskAssets(action.task);
      const opened = { ...view, detail: action.task };
      return urls.length > 0 ? withResult(opened, urls) : opened;
    }
    case 'detailClosed':
      return view.detail ? { ...view, detail: null } : view;
  }
}
