import { create } from 'zustand';
import type { SaveEvent } from '../saving/chapterSaveQueue';
import type { WriterKind } from '../writerKinds';
import { chapterActions, takeChapterList, type ChapterActions } from './chapterActions';
import { coWriterActions, type CoWriterActions } from './coWriterActions';
import { creativeActions, loadCreativeState, readStoredNote, storeNote, type CreativeActions } from './creativeActions';
import { modelContext } from './modelContext';
import { loadPlan, planActions, type PlanActions } from './planActions';
import { versionActions, type VersionActions } from './versionActions';
import type { WriterDeps } from './writerDeps';
import { EMPTY_CREATIVE } from '../coWriter/coWriterRules';
import { initialWriterState, SAVE_FAILED, SAVED, SAVING, type WriterState } from './writerState';

export interface WriterModel extends WriterState, ChapterActions, CreativeActions, PlanActions, CoWriterActions, VersionActions {
  /** The page is on screen: answers and save events reach it from now on. */
  attach(): void;
  /** Shows a project (again): chapters, creative state, note and plan are loaded afresh. */
  open(projectId: string): void;
  /** The page goes away: the AI request is abandoned, waiting saves go out at once, late answers change nothing. */
  close(): void;
}

/** The state and actions of one open writer page. */
export function createWriterModel(kind: WriterKind, deps: WriterDeps) {
  let closed = true;
  let stopSaveEvents = () => {};
  const store = create<WriterModel>()((set, get) => {
    const context = modelContext(set, get, deps, () => closed);
    const plans = planActions(context);
    const coWriter = coWriterActions(context, plans);

    const onSaveEvent = (event: SaveEvent) => {
      if (event.state === 'failed' || deps.saves.hasFailures()) set({ saveState: SAVE_FAILED });
      else if (event.state === 'waiting' || deps.saves.unsaved(context.scope()).size > 0) set({ saveState: SAVING });
      else set({ saveState: SAVED });
    };

    return {
      ...initialWriterState(kind),
      ...chapterActions(context),
      ...creativeActions(context),
      ...plans,
      ...coWriter.actions,
      ...versionActions(context),

      attach() {
        if (!closed) return;
        closed = false;
        stopSaveEvents = deps.saves.subscribe(onSaveEvent);
      },

      open(projectId) {
        coWriter.abortRunning();
        set({
          projectId,
          creative: EMPTY_CREATIVE,
          plan: null,
          approved: false,
          busy: false,
          planning: false,
          writing: false,
          saveState: SAVED,
          note: readStoredNote(deps, kind, projectId),
        });
        if (!projectId) return;
        deps.api.listChapters(projectId).then(
          (listed) => context.alive(projectId) && takeChapterList(context, projectId, listed),
          () => undefined,
        );
        loadCreativeState(context, projectId);
        loadPlan(context, projectId);
      },

      close() {
        if (closed) return;
        closed = true;
        coWriter.abortRunning();
        stopSaveEvents();
        deps.saves.flushAll();
      },
    };
  });
  store.subscribe((state, previous) => {
    if (state.note !== previous.note && !closed) storeNote(deps, state);
  });
  return store;
}
