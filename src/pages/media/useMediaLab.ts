import { useCallback, useReducer, useRef, useState } from 'react';
import { generateMedia } from '../../services';
import { useStudio } from '../../store/studio';
import { userMessage } from '../../util/failureText';
import { generationOptions } from './generationOptions';
import { DEFAULT_OPTIONS, type LabOptions, type MediaKind } from './labOptions';
import { emptyView, labViewReducer } from './labView';
import { cancelGenerationTask, storeThumbnail } from './mediaLabApi';
import { cancelNote, imageCount, NO_NOTE, resultUrls, retryNote, runNote, type Note } from './notes';
import { type GenerationTask } from './tasks';
import { createThumbnail } from './thumbnail';
import { currentModelOf } from './modelChoice';
import { usePromptForm } from './usePromptForm';
import { useReferences } from './useReferences';
import { useTaskRefresh } from './useTaskRefresh';

// Kept for the asset whatever happens to the page; a failure only costs the small picture.
async function attachThumbnail(url: string, assetId: string) {
  try {
    await storeThumbnail(assetId, await createThumbnail(url));
  } catch {
    // The asset shows its full picture instead.
  }
}

/** All state and actions of one media lab page; fresh each time the page is opened. */
export function useMediaLab(kind: MediaKind) {
  const settings = useStudio((store) => store.settings);
  const projectId = useStudio((store) => store.currentProjectId);
  const userId = useStudio((store) => store.user?.id);
  const model = currentModelOf(settings, kind);

  const [view, dispatch] = useReducer(labViewReducer, emptyView);
  const shownPreview = useRef(view.previewUrl);
  shownPreview.current = view.previewUrl;
  const previewIsEmpty = useCallback(() => shownPreview.current === '', []);
  const [note, setNote] = useState<Note>(NO_NOTE);
  const [options, setOptions] = useState<LabOptions>(DEFAULT_OPTIONS);
  const [busy, setBusy] = useState(false);
  // Read synchronously, so that a second click in the same frame is refused too.
  const running = useRef(false);
  // A cancel while a run waits ends that run with the task's "cancelled"; the
  // user stopped it, so the run must not report it as a failure.
  const cancelledDuringRun = useRef(false);

  const prompt = usePromptForm(kind, userId, setNote);
  const refs = useReferences(kind, projectId, setNote);
  const loadTasks = useTaskRefresh(kind, projectId, dispatch, previewIsEmpty);

  const setOption = useCallback(<Key extends keyof LabOptions>(key: Key, value: LabOptions[Key]) => {
    setOptions((current) => ({ ...current, [key]: value }));
  }, []);

  async function generate(
    taskPrompt: string,
    taskModel: string,
    finish: (result: Awaited<ReturnType<typeof generateMedia>>) => Note,
    failed: (message: string) => Note,
  ) {
    if (running.current) return;
    running.current = true;
    cancelledDuringRun.current = false;
    setBusy(true);
    setNote(NO_NOTE);
    try {
      const choices = { options, model: taskModel, references: refs.references, firstFrame: refs.firstFrame };
      const result = await generateMedia(
        settings,
        kind,
        taskPrompt,
        options.ratio,
        projectId || undefined,
        generationOptions(kind, choices),
      );
      setNote(finish(result));
    } catch (failure) {
      if (!cancelledDuringRun.current) setNote(failed(userMessage(failure)));
    } finally {
      running.current = false;
      setBusy(false);
    }
  }

  function run() {
    return generate(
      prompt.composedPrompt(),
      model,
      (result) => {
        const urls = resultUrls(result);
        dispatch({ type: 'resultShown', urls, taskId: result.taskId, keepPreview: true });
        if (kind === 'image' && urls[0] && result.assetId) void attachThumbnail(urls[0], result.assetId);
        void loadTasks();
        return kind === 'image' ? runNote.image(imageCount(urls, options.count)) : runNote.video(result.taskId);
      },
      runNote.failed,
    );
  }

  function retry(task: GenerationTask) {
    return generate(
      task.prompt,
      task.model || model,
      (result) => {
        const urls = resultUrls(result);
        dispatch({ type: 'resultShown', urls, taskId: result.taskId, keepPreview: false });
        dispatch({ type: 'detailClosed' });
        void loadTasks();
        return kind === 'image' ? retryNote.image(imageCount(urls, options.count)) : retryNote.video(result.taskId);
      },
      retryNote.failed,
    );
  }

  async function cancel(task: GenerationTask) {
    try {
      await cancelGenerationTask(task.id);
      if (running.current) cancelledDuringRun.current = true;
      setNote(cancelNote.done);
      dispatch({ type: 'detailClosed' });
      void loadTasks();
    } catch (failure) {
      setNote(cancelNote.failed(userMessage(failure)));
    }
  }

  return { kind, model, settings, view, dispatch, note, options, setOption, busy, prompt, refs, run, retry, cancel };
}

export type MediaLab = ReturnType<typeof useMediaLab>;
