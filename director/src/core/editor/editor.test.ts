import { describe, expect, test } from 'vitest';
import { capturesKey, modelFileKey } from '../media/mediaStore';
import { createDefaultProject } from '../project/defaultProject';
import type { DirectorAsset } from '../project/types';
import { workspaceKey } from '../workspace/workspace';
import { TRACKED, TRANSIENT, UNTRACKED, type Change } from './editor';
import type { DirectorState } from './state';
import { memoryStorage, settle, testEditor } from './testDoubles';

const sky = (colour: string): Change => (state) => ({
  ...state,
  project: { ...state.project, scene: { ...state.project.scene, backgroundColor: colour } },
});
const select = (id: string | null): Change => (state) => ({ ...state, selectedObjectId: id });
const skyOf = (state: DirectorState) => state.project.scene.backgroundColor;
const savedSky = (storage: ReturnType<typeof memoryStorage>, scope: string | null = null) =>
  JSON.parse(storage.getItem(workspaceKey(scope))!).project.scene.backgroundColor;

describe('changes and undo', () => {
  test('a tracked change is saved and undone; redo brings it back', () => {
    const { editor, storage } = testEditor();
    editor.apply(sky('#111111'), TRACKED);
    expect(savedSky(storage)).toBe('#111111');
    editor.undo();
    expect(skyOf(editor.getState())).toBe('#000000');
    expect(savedSky(storage)).toBe('#000000');
    editor.redo();
    expect(skyOf(editor.getState())).toBe('#111111');
    expect(savedSky(storage)).toBe('#111111');
    expect(editor.canRedo()).toBe(false);
  });

  test('a change that leaves the snapshot as it was makes no entry and no save', () => {
    const { editor, storage } = testEditor();
    editor.apply(sky('#000000'), TRACKED);
    editor.apply((state) => ({ ...state, timelineOpen: true }), TRANSIENT);
    editor.apply((state) => ({ ...state, project: structuredClone(state.project) }), TRACKED);
    expect(editor.canUndo()).toBe(false);
    expect(storage.writes).toEqual([]);
    expect(editor.getState().timelineOpen).toBe(true);
  });

  test('untracked changes are saved, not undoable, and keep the redo stack; a tracked change empties it', () => {
    const { editor, storage } = testEditor();
    editor.apply(sky('#111111'), TRACKED);
    editor.undo();
    editor.apply(select('char_default_a'), UNTRACKED);
    expect(JSON.parse(storage.getItem(workspaceKey(null))!).selectedObjectId).toBe('char_default_a');
    expect(editor.canRedo()).toBe(true);
    editor.apply(sky('#222222'), TRACKED);
    expect(editor.canRedo()).toBe(false);
    editor.undo();
    expect(skyOf(editor.getState())).toBe('#000000');
    expect(editor.getState().selectedObjectId).toBe('char_default_a');
  });

  test('the 81st tracked change drops the oldest undo entry', () => {
    const { editor } = testEditor();
    for (let i = 1; i <= 81; i += 1) editor.apply(sky(`#${String(i).padStart(6, '0')}`), TRACKED);
    let undos = 0;
    while (editor.canUndo()) {
      editor.undo();
      undos += 1;
    }
    expect(undos).toBe(80);
    expect(skyOf(editor.getState())).toBe('#000001');
  });

  test('a batch is one undo step and one save, however deep and long', () => {
    const { editor, storage } = testEditor();
    editor.beginUndoBatch();
    editor.beginUndoBatch();
    editor.apply(sky('#111111'), TRACKED);
    editor.apply(sky('#222222'), TRACKED);
    editor.endUndoBatch();
    editor.apply(sky('#333333'), TRACKED);
    expect(storage.writes).toEqual([]);
    editor.endUndoBatch();
    expect(storage.writes).toHaveLength(1);
    expect(savedSky(storage)).toBe('#333333');
    editor.undo();
    expect(skyOf(editor.getState())).toBe('#000000');
    expect(editor.canUndo()).toBe(false);
  });

  test('a batch that ends where it began makes no entry; an extra end is harmless', () => {
    const { editor } = testEditor();
    editor.beginUndoBatch();
    editor.apply(sky('#111111'), TRACKED);
    editor.apply(sky('#000000'), TRACKED);
    editor.endUndoBatch();
    editor.endUndoBatch();
    expect(editor.canUndo()).toBe(false);
    expect(editor.getState().undoBatchDepth).toBe(0);
  });

  test('undo swaps the project but keeps what the user is doing around it', () => {
    const { editor } = testEditor();
    editor.apply((state) => ({ ...state, project: { ...state.project, timeline: { durationSeconds: 20, tracks: [] } } }), TRACKED);
    const panorama = { id: 'host-panorama:e1' } as DirectorAsset;
    editor.apply(
      (state) => ({
        ...state,
        clipboard: [{ object: state.project.objects[0] }],
        pasteCounter: 2,
        hostPanoramas: [panorama],
        timelineOpen: true,
        timelineHeight: 300,
        timelineAutoKey: true,
        timelineTime: 15,
        timelinePlaying: true,
      }),
      TRANSIENT,
    );
    editor.undo();
    const state = editor.getState();
    expect(state.project.timeline.durationSeconds).toBe(10);
    expect(state).toMatchObject({
      pasteCounter: 2,
      hostPanoramas: [panorama],
      timelineOpen: true,
      timelineHeight: 300,
      timelineAutoKey: true,
      timelineTime: 10,
      timelinePlaying: false,
    });
    expect(state.clipboard).toHaveLength(1);
  });
});

describe('scopes and project replacement', () => {
  test('opening a scope loads its workspace, starts a fresh history and saves under the new key', () => {
    const other = { ...createDefaultProject(), scene: { ...createDefaultProject().scene, backgroundColor: '#abcdef' } };
    const storage = memoryStorage({ [workspaceKey('tovani-b')]: JSON.stringify(other) });
    const { editor } = testEditor({ storage, scopeId: 'tovani-a' });
    editor.apply(sky('#111111'), TRACKED);
    editor.apply((state) => ({ ...state, pasteCounter: 3, timelineHeight: 320, timelineOpen: true, hostPanoramas: [{} as DirectorAsset] }), TRANSIENT);
    editor.openScopedScene(' tovani-b ');
    const state = editor.getState();
    expect(editor.scope()).toBe('tovani-b');
    expect(skyOf(state)).toBe('#abcdef');
    expect(editor.canUndo()).toBe(false);
    expect(state).toMatchObject({ pasteCounter: 3, timelineHeight: 320, timelineOpen: false, hostPanoramas: [] });
    expect(JSON.parse(storage.getItem(workspaceKey('tovani-b'))!).viewMode).toBe('director');
    expect(savedSky(storage, 'tovani-a')).toBe('#111111');
  });

  test('replacing the project is one undoable step that clears selection and time', () => {
    const { editor } = testEditor();
    editor.apply((state) => ({ ...state, selectedObjectId: 'char_default_a', selectedObjectIds: ['char_default_a'], timelineTime: 4 }), UNTRACKED);
    const received = { ...createDefaultProject(), cameras: [], objects: [] };
    editor.replaceProject(received);
    expect(editor.getState()).toMatchObject({ selectedObjectId: null, selectedObjectIds: [], timelineTime: 0 });
    expect(editor.getState().project.cameras).toEqual([]);
    editor.undo();
    expect(editor.getState().project.cameras).toHaveLength(1);
  });
});

describe('local media', () => {
  const modelAsset = (id: string): DirectorAsset => ({
    id,
    kind: 'prop',
    sourceType: 'model',
    fileName: `${id}.obj`,
    name: id,
    url: '',
    assetSource: 'local',
  });
  const withModels = (...ids: string[]): Change => (state) => ({
    ...state,
    project: { ...state.project, assets: ids.map(modelAsset) },
  });

  test('screenshots of current cameras and local model files are loaded; stale screenshots are dropped from the store', async () => {
    const { editor, backend, urls } = testEditor({ scopeId: 'tovani-a' });
    const capture = { id: 'cam_1-capture-01', index: 1, name: '机位01-截图01', dataUrl: 'data:image/png;base64,AA' };
    backend.values.set(capturesKey('tovani-a'), {
      cam_1: { captures: [capture, { id: 'broken' }] },
      cam_9: { captures: [capture], lastCaptureUrl: null },
    });
    backend.values.set(modelFileKey('tovani-a', 'asset_1'), new ArrayBuffer(4));
    editor.apply(withModels('asset_1', 'asset_2'), TRACKED);
    await editor.hydrateScopedLocalMedia();
    const state = editor.getState();
    expect(state.capturesReady).toBe(true);
    expect(state.cameraCaptures).toEqual({ cam_1: { captures: [capture], lastCaptureUrl: capture.dataUrl } });
    expect(Object.keys(state.modelUrls)).toEqual(['asset_1']);
    expect(urls.live).toEqual(new Set([state.modelUrls.asset_1]));
    expect(backend.values.get(capturesKey('tovani-a'))).toEqual(state.cameraCaptures);
  });

  test('a load overtaken by another load or a scope switch is discarded and its URLs released', async () => {
    const { editor, backend, urls } = testEditor({ scopeId: 'tovani-a' });
    backend.values.set(modelFileKey('tovani-a', 'asset_1'), new ArrayBuffer(4));
    editor.apply(withModels('asset_1'), TRACKED);
    backend.hold();
    const first = editor.hydrateScopedLocalMedia();
    const second = editor.hydrateScopedLocalMedia();
    backend.release();
    await Promise.all([first, second]);
    expect(urls.live.size).toBe(1);
    expect(editor.getState().capturesReady).toBe(true);

    backend.hold();
    const stale = editor.hydrateScopedLocalMedia();
    expect(urls.live.size).toBe(0);
    editor.openScopedScene('tovani-b');
    backend.release();
    await stale;
    await settle();
    expect(urls.live.size).toBe(0);
    expect(editor.getState().modelUrls).toEqual({});
  });

  test('a file added while a load runs is kept; one whose asset is gone is released', async () => {
    const { editor, backend, urls } = testEditor();
    editor.apply(withModels('asset_1', 'asset_2'), TRACKED);
    backend.hold();
    const load = editor.hydrateScopedLocalMedia();
    const imported = urls.create();
    const orphan = urls.create();
    editor.apply((state) => ({ ...state, modelUrls: { asset_2: imported, asset_9: orphan } }), TRANSIENT);
    backend.release();
    await load;
    expect(editor.getState().modelUrls).toEqual({ asset_2: imported });
    expect(urls.live).toEqual(new Set([imported]));
  });
});
