import { describe, expect, it } from 'vitest';
import type { DirectorState } from '../editor/state';
import type { DirectorAsset, TimelineTrack } from '../project/types';
import { selectCrowd, selectObject, toggleObjectSelection } from '../selection/selection';
import { addCrowdCharacters } from './crowd';
import { deleteSelectedObject } from './deleteObjects';
import { addLocalModelAsset, addObjectFromAsset, removeImportedAsset } from './modelAssets';
import { sceneAfter } from './testScene';

const track = (targetType: TimelineTrack['targetType'], targetId: string): TimelineTrack => ({
  targetType,
  targetId,
  property: 'position',
  keyframes: [{ time: 0, value: [0, 0, 0] }],
});

const withTracks = (...tracks: TimelineTrack[]) => (state: DirectorState): DirectorState => ({
  ...state,
  project: { ...state.project, timeline: { ...state.project.timeline, tracks } },
});

const sharedModel: DirectorAsset = { id: 'asset_9', kind: 'prop', sourceType: 'model', fileName: 'tree.obj', name: 'tree', url: 'https://example/tree.obj' };
const withSharedModel = (state: DirectorState): DirectorState => ({ ...state, project: { ...state.project, assets: [...state.project.assets, sharedModel] } });

describe('deleting the selection', () => {
  it('removes a camera marker with its camera position, tracks and screenshots', () => {
    const state = sceneAfter(
      withTracks(track('camera', 'cam_1'), track('object', 'cam_object_1'), track('object', 'char_default_a')),
      (s) => ({ ...s, capturesReady: true, cameraCaptures: { cam_1: { captures: [], lastCaptureUrl: null } } }),
      selectObject('cam_object_1'),
      deleteSelectedObject,
    );
    expect(state.project.cameras).toEqual([]);
    expect(state.project.activeCameraId).toBeNull();
    expect(state.project.objects.map((object) => object.id)).toEqual(['char_default_a']);
    expect(state.project.timeline.tracks).toEqual([track('object', 'char_default_a')]);
    expect(state.cameraCaptures).toEqual({});
    expect(state).toMatchObject({ selectedObjectId: null, selectedObjectIds: [], directorInspectorMode: 'auto' });
  });

  it('holds the aim of cameras at a deleted object and drops the tracks of an emptied crowd', () => {
    let state = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 1 }), withTracks(track('crowd', 'crowd_1')));
    state = { ...state, project: { ...state.project, cameras: [{ ...state.project.cameras[0], targetMode: 'object', targetObjectId: 'char_preset_2' }] } };
    state = deleteSelectedObject(selectCrowd('crowd_1')(state));
    expect(state.project.cameras[0]).toMatchObject({ targetMode: 'manual', targetObjectId: null, target: [0, 1.05, 0] });
    expect(state.project.timeline.tracks).toEqual([]);
  });

  it('removes model assets nothing else draws, but keeps local model files in the library', () => {
    const state = sceneAfter(
      withSharedModel,
      addObjectFromAsset('asset_9'),
      addObjectFromAsset('asset_9'),
      addLocalModelAsset('asset_10', 'chair.obj', true),
      selectObject('obj_3'),
      deleteSelectedObject,
    );
    expect(state.project.assets.map((asset) => asset.id)).toEqual(['asset_9', 'asset_10']);
    const emptied = deleteSelectedObject(toggleObjectSelection('obj_5')(toggleObjectSelection('obj_4')(state)));
    expect(emptied.project.assets.map((asset) => asset.id)).toEqual(['asset_10']);
  });

  it('does nothing without a selection', () => {
    const state = sceneAfter();
    expect(deleteSelectedObject(state)).toBe(state);
  });
});

describe('removing an imported model', () => {
  it('takes every object drawing it, their tracks and their selection along', () => {
    const state = sceneAfter(
      addLocalModelAsset('asset_1', 'Chair.FBX', true),
      addObjectFromAsset('asset_1'),
      toggleObjectSelection('char_default_a'),
      withTracks(track('object', 'obj_3'), track('object', 'char_default_a')),
      removeImportedAsset('asset_1'),
    );
    expect(state.project.assets).toEqual([]);
    expect(state.project.objects.map((object) => object.id)).toEqual(['char_default_a', 'cam_object_1']);
    expect(state.project.timeline.tracks).toEqual([track('object', 'char_default_a')]);
    expect(state).toMatchObject({ selectedObjectIds: ['char_default_a'], selectedObjectId: 'char_default_a' });
  });
});
