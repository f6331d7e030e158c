import { describe, expect, test } from 'vitest';
import { emptyView, labViewReducer, type LabView, type LabViewAction } from './labView';
import { task } from './tasks.fixture';

const images = (...names: string[]) => ({ data: names.map((name) => ({ url: `/media/${name}.png` })) });
const done = (id: string, ...names: string[]) => task(id, { status: 'completed', progress: 100, result: images(...names) });

function apply(view: LabView, ...actions: LabViewAction[]): LabView {
  return actions.reduce(labViewReducer, view);
}
const received = (...rows: unknown[]): LabViewAction => ({ type: 'tasksReceived', kind: 'image', rows });

describe('task list refresh', () => {
  test('an empty preview takes the first task that has media', () => {
    const view = apply(emptyView, received(task('p'), done('a', 'a1', 'a2'), done('b', 'b1')));
    expect(view.previewUrl).toBe('/media/a1.png');
    expect(view.resultUrls).toEqual(['/media/a1.png', '/media/a2.png']);
  });

  test('a preview the user chose stays through later refreshes', () => {
    const shown = apply(emptyView, received(done('a', 'a1', 'a2')), { type: 'previewChosen', url: '/media/a2.png' });
    const later = apply(shown, received(done('a', 'a1', 'a2'), done('b', 'b1')));
    expect(later.previewUrl).toBe('/media/a2.png');
  });

  test('an unchanged answer leaves the whole view as it was', () => {
    const view = apply(emptyView, received(task('p'), done('a', 'a1')));
    expect(apply(view, received(task('p'), done('a', 'a1')))).toBe(view);
  });

  test('the open detail follows its task, and keeps the old copy once the task is no longer listed', () => {
    const opened = apply(emptyView, received(task('p', { progress: 10 })), { type: 'taskOpened', task: task('p', { progress: 10 }) });
    const moved = apply(opened, received(task('p', { progress: 60 })));
    expect(moved.detail?.progress).toBe(60);
    const gone = apply(moved, received());
    expect(gone.detail).toBe(moved.detail);
    expect(gone.tasks).toEqual([]);
  });

  test('a task seen under way that completes shows its result even over a chosen preview', () => {
    const waiting = apply(emptyView, received(task('v', { status: 'running' }), done('old', 'o1')));
    expect(waiting.previewUrl).toBe('/media/o1.png');
    const finished = apply(waiting, received(done('v', 'v1'), done('old', 'o1')));
    expect(finished.previewUrl).toBe('/media/v1.png');
    // once shown it is no news: the user's next choice stays
    const chosen = apply(finished, { type: 'previewChosen', url: '/media/o1.png' }, received(done('v', 'v1'), done('old', 'o1')));
    expect(chosen.previewUrl).toBe('/media/o1.png');
  });

  test('a task that fails or is cancelled brings nothing to the preview', () => {
    const waiting = apply(emptyView, received(task('v'), done('old', 'o1')), { type: 'previewChosen', url: '/media/x.png' });
    const ended = apply(waiting, received(task('v', { status: 'failed', error: '坏了' }), done('old', 'o1')));
    expect(ended.previewUrl).toBe('/media/x.png');
  });
});

describe('results of runs and retries', () => {
  const showing = apply(emptyView, received(done('a', 'a1')));

  test('a run with URLs shows the first; without any it keeps the preview and clears the strip', () => {
    const ran = apply(showing, { type: 'resultShown', urls: ['/media/n1.png', '/media/n2.png'], keepPreview: true });
    expect([ran.previewUrl, ran.resultUrls]).toEqual(['/media/n1.png', ['/media/n1.png', '/media/n2.png']]);
    const empty = apply(ran, { type: 'resultShown', urls: [], keepPreview: true });
    expect([empty.previewUrl, empty.resultUrls]).toEqual(['/media/n1.png', []]);
  });

  test('a retry without URLs empties the preview, which the next refresh fills again even when the list is unchanged', () => {
    const emptied = apply(showing, { type: 'resultShown', urls: [], keepPreview: false });
    expect(emptied.previewUrl).toBe('');
    expect(apply(emptied, { type: 'tasksUnchanged' }).previewUrl).toBe('/media/a1.png');
    expect(apply(showing, { type: 'tasksUnchanged' })).toBe(showing);
  });

  test('the result of the run itself is not shown a second time when its task completes', () => {
    const running = apply(emptyView, received(task('r')));
    const ran = apply(running, { type: 'resultShown', urls: ['/media/r1.png', '/media/r2.png'], taskId: 'r', keepPreview: true }, {
      type: 'previewChosen',
      url: '/media/r2.png',
    });
    expect(apply(ran, received(done('r', 'r1', 'r2'))).previewUrl).toBe('/media/r2.png');
  });

  test('opening a task with media makes its media the result', () => {
    const opened = apply(emptyView, { type: 'taskOpened', task: done('a', 'a1', 'a2') });
    expect(opened.detail?.id).toBe('a');
    expect(opened.resultUrls).toEqual(['/media/a1.png', '/media/a2.png']);
    const failed = apply(opened, { type: 'taskOpened', task: task('f', { status: 'failed' }) });
    expect(failed.previewUrl).toBe('/media/a1.png');
  });
});
