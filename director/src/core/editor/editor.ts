import { createStore, type StoreApi } from 'zustand/vanilla';
import { capturesForCameras, mediaScopeName, type MediaStore } from '../media/mediaStore';
import { normalizeProject } from '../project/normalize';
import { sameJson } from '../project/sameJson';
import type { DirectorProject } from '../project/types';
import { readWorkspace, scopeIdFrom, workspaceKey, type DirectorWorkspace } from '../workspace/workspace';
import { freshRuntime, workspaceOf, type DirectorRuntime, type DirectorState } from './state';

/** Every edit of the page is a function from one state to the next. */
export type Change = (state: DirectorState) => DirectorState;

export interface ChangeFlags {
  /** Undoable. */
  tracked: boolean;
  /** Saved to the workspace store. */
  persisted: boolean;
}

export const TRACKED: ChangeFlags = { tracked: true, persisted: true };
export const UNTRACKED: ChangeFlags = { tracked: false, persisted: true };
export const TRANSIENT: ChangeFlags = { tracked: false, persisted: false };

export const UNDO_LIMIT = 80;

export interface ObjectUrls {
  create(file: Blob): string;
  revoke(url: string): void;
}

export interface EditorDeps {
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  media: MediaStore;
  objectUrls: ObjectUrls;
  /** The scope named by the page address; blank means the unscoped default. */
  scopeId: string | null;
}

export interface DirectorEditor {
  readonly store: StoreApi<DirectorState>;
  getState(): DirectorState;
  apply(change: Change, flags: ChangeFlags): void;
  beginUndoBatch(): void;
  endUndoBatch(): void;
  undo(): void;
  redo(): void;
  canUndo(): boolean;
  canRedo(): boolean;
  /** The current storage scope (null for the unscoped default). */
  scope(): string | null;
  openScopedScene(scopeId: string | null): void;
  replaceProject(project: DirectorProject): void;
  hydrateScopedLocalMedia(): Promise<void>;
  readonly media: MediaStore;
  readonly objectUrls: ObjectUrls;
}

const keepLast = <T>(list: T[]): T[] => (list.length > UNDO_LIMIT ? list.slice(list.length - UNDO_LIMIT) : list);

export function createDirectorEditor(deps: EditorDeps): DirectorEditor {
  const { storage, media, objectUrls } = deps;
  let scopeId = scopeIdFrom(deps.scopeId);
  let undoStack: DirectorWorkspace[] = [];
  let redoStack: DirectorWorkspace[] = [];
  let batchStart: DirectorWorkspace | null = null;
  let batchHasTrackedChanges = false;
  let loadCounter = 0;

  const loadWorkspace = (): DirectorWorkspace => {
    let text: string | null = null;
    try {
      text = storage.getItem(workspaceKey(scopeId));
    } catch {
      // An unreadable store is treated like an empty one.
    }
    return readWorkspace(text);
  };

  // The page keeps working on its in-memory state when the store refuses a write.
  const save = (workspace: DirectorWorkspace) => {
    try {
      storage.setItem(workspaceKey(scopeId), JSON.stringify(workspace));
    } catch {
      /* ignored */
    }
  };

  const store = createStore<DirectorState>(() => ({ ...loadWorkspace(), ...freshRuntime() }));
  const getState = store.getState;
  const setState = (state: DirectorState) => store.setState(state, true);

  function apply(change: Change, flags: ChangeFlags) {
    const before = getState();
    const next = change(before);
    if (next === before) return;
    if (flags.tracked && before.undoBatchDepth > 0) {
      batchHasTrackedChanges = true;
      setState(next);
      return;
    }
    const snapshotBefore = workspaceOf(before);
    const snapshotAfter = workspaceOf(next);
    if (!sameJson(snapshotBefore, snapshotAfter)) {
      if (flags.tracked) {
        undoStack = keepLast([...undoStack, snapshotBefore]);
        redoStack = [];
      }
      if (flags.persisted) save(snapshotAfter);
    }
    setState(next);
  }

  function beginUndoBatch() {
    const state = getState();
    if (state.undoBatchDepth === 0) {
      batchStart = workspaceOf(state);
      batchHasTrackedChanges = false;
    }
    setState({ ...state, undoBatchDepth: state.undoBatchDepth + 1 });
  }

  function endUndoBatch() {
    const state = getState();
    if (state.undoBatchDepth === 0) return;
    const depth = state.undoBatchDepth - 1;
    if (depth === 0) {
      const current = workspaceOf(state);
      if (batchHasTrackedChanges && batchStart && !sameJson(batchStart, current)) {
        save(current);
        undoStack = keepLast([...undoStack, batchStart]);
        redoStack = [];
      }
      batchStart = null;
      batchHasTrackedChanges = false;
    }
    // Closing the batch is itself a state change, so watchers see the batch's final state.
    setState({ ...state, undoBatchDepth: depth });
  }

  // Puts a saved workspace in place with fresh page state, keeping what the
  // user holds across the switch (the clipboard, the timeline's height), saves
  // it and re-loads its local media.
  function switchTo(workspace: DirectorWorkspace, kept: Partial<DirectorRuntime> = {}) {
    const current = getState();
    batchStart = null;
    batchHasTrackedChanges = false;
    setState({
      ...workspace,
      ...freshRuntime(),
      clipboard: current.clipboard,
      pasteCounter: current.pasteCounter,
      timelineHeight: current.timelineHeight,
      // Released by the re-load that follows.
      modelUrls: current.modelUrls,
      ...kept,
    });
    save(workspace);
    void hydrateScopedLocalMedia();
  }

  // Undo and redo swap the saved part of the state; what the user is doing
  // around it (open timeline, canvas panoramas) stays too.
  function restore(snapshot: DirectorWorkspace) {
    const current = getState();
    switchTo(snapshot, {
      hostPanoramas: current.hostPanoramas,
      timelineOpen: current.timelineOpen,
      timelineAutoKey: current.timelineAutoKey,
      timelineTime: Math.min(Math.max(current.timelineTime, 0), snapshot.project.timeline.durationSeconds),
    });
  }

  function undo() {
    const entry = undoStack.at(-1);
    if (!entry) return;
    undoStack = undoStack.slice(0, -1);
    redoStack = keepLast([...redoStack, workspaceOf(getState())]);
    restore(entry);
  }

  function redo() {
    const entry = redoStack.at(-1);
    if (!entry) return;
    redoStack = redoStack.slice(0, -1);
    undoStack = keepLast([...undoStack, workspaceOf(getState())]);
    restore(entry);
  }

  function openScopedScene(nextScopeId: string | null) {
    scopeId = scopeIdFrom(nextScopeId);
    undoStack = [];
    redoStack = [];
    switchTo(loadWorkspace());
  }

  function replaceProject(project: DirectorProject) {
    apply(
      (state) => ({
        ...state,
        project: normalizeProject(project),
        timelineTime: 0,
        timelineKeyframePreview: null,
        timelinePlaying: false,
        timelineExporting: false,
        selectedObjectId: null,
        selectedObjectIds: [],
        selectedCrowdId: null,
        directorInspectorMode: 'auto',
      }),
      TRACKED,
    );
    void hydrateScopedLocalMedia();
  }

  async function hydrateScopedLocalMedia() {
    const load = ++loadCounter;
    const loadScope = scopeId;
    const scopeName = mediaScopeName(loadScope);
    const start = getState();
    Object.values(start.modelUrls).forEach(objectUrls.revoke);
    setState({ ...start, modelUrls: {}, cameraCaptures: {}, capturesReady: false });

    const localModels = start.project.assets.filter((asset) => asset.sourceType === 'model' && asset.assetSource === 'local');
    const [storedCaptures, files] = await Promise.all([
      media.readCaptures(scopeName).catch(() => undefined),
      Promise.all(
        localModels.map(async (asset): Promise<[string, string] | null> => {
          const file = await media.readModelFile(scopeName, asset.id).catch(() => undefined);
          return file ? [asset.id, objectUrls.create(file)] : null;
        }),
      ),
    ]);
    const loaded = files.filter((entry): entry is [string, string] => entry !== null);

    if (load !== loadCounter || loadScope !== scopeId) {
      loaded.forEach(([, url]) => objectUrls.revoke(url));
      return;
    }

    const now = getState();
    const localIds = new Set(
      now.project.assets.filter((asset) => asset.sourceType === 'model' && asset.assetSource === 'local').map((asset) => asset.id),
    );
    const modelUrls: Record<string, string> = {};
    const keep = ([id, url]: [string, string]) => {
      if (!localIds.has(id)) return objectUrls.revoke(url);
      if (modelUrls[id] !== undefined) objectUrls.revoke(modelUrls[id]);
      modelUrls[id] = url;
    };
    loaded.forEach(keep);
    // Files imported while this load ran are newer than what it read.
    Object.entries(now.modelUrls).forEach(keep);

    const cameraCaptures = capturesForCameras(storedCaptures, now.project.cameras.map((camera) => camera.id));
    setState({ ...now, cameraCaptures, capturesReady: true, modelUrls });
    // Writing back drops the screenshots of camera positions that no longer exist.
    await media.writeCaptures(scopeName, cameraCaptures);
  }

  return {
    store,
    getState,
    apply,
    beginUndoBatch,
    endUndoBatch,
    undo,
    redo,
    canUndo: () => undoStack.length > 0,
    canRedo: () => redoStack.length > 0,
    scope: () => scopeId,
    openScopedScene,
    replaceProject,
    hydrateScopedLocalMedia,
    media,
    objectUrls,
  };
}
