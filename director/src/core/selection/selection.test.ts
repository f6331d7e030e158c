import { describe, expect, it } from 'vitest';
import type { Change } from '../editor/editor';
import { addCrowdCharacters } from '../objects/crowd';
import { sceneAfter } from '../objects/testScene';
import { addCameraShot } from '../cameras/addCameraShot';
import { openSceneInspector, selectCrowd, selectObject, toggleCrowdSelection, toggleObjectSelection } from './selection';

const crowd = addCrowdCharacters('mannequin', { rows: 1, columns: 3, spacing: 1 });
const members = ['char_preset_2', 'char_preset_3', 'char_preset_4'];

describe('selection', () => {
  it.each<[string, Change[], { ids: string[]; primary: string | null; crowd: string | null }]>([
    ['one object', [selectObject('char_default_a')], { ids: ['char_default_a'], primary: 'char_default_a', crowd: null }],
    ['nothing', [selectObject('char_default_a'), selectObject(null)], { ids: [], primary: null, crowd: null }],
    ['a crowd', [selectObject(null), selectCrowd('crowd_1')], { ids: members, primary: 'char_preset_4', crowd: 'crowd_1' }],
    ['a toggled second object', [selectObject('char_default_a'), toggleObjectSelection('cam_object_1')], { ids: ['char_default_a', 'cam_object_1'], primary: 'cam_object_1', crowd: null }],
    ['a toggled-off object', [selectCrowd('crowd_1'), toggleObjectSelection('char_preset_4')], { ids: members.slice(0, 2), primary: 'char_preset_3', crowd: null }],
    ['a shift-clicked crowd added', [selectObject('char_default_a'), toggleCrowdSelection('crowd_1')], { ids: ['char_default_a', ...members], primary: 'char_preset_4', crowd: null }],
    ['a shift-clicked fully selected crowd removed', [selectCrowd('crowd_1'), toggleObjectSelection('char_default_a'), toggleCrowdSelection('crowd_1')], { ids: ['char_default_a'], primary: 'char_default_a', crowd: null }],
    ['the scene inspector', [selectCrowd('crowd_1'), openSceneInspector], { ids: [], primary: null, crowd: null }],
  ])('%s', (_, changes, expected) => {
    const state = sceneAfter(crowd, ...changes);
    expect([state.selectedObjectIds, state.selectedObjectId, state.selectedCrowdId]).toEqual([expected.ids, expected.primary, expected.crowd]);
  });

  it('makes a picked camera marker the active camera position', () => {
    const state = sceneAfter(addCameraShot(), selectObject('cam_object_1'));
    expect(state.project.activeCameraId).toBe('cam_1');
    expect(sceneAfter(addCameraShot(), toggleObjectSelection('cam_object_1')).project.activeCameraId).toBe('cam_1');
  });

  it('keeps a crowd without members from being selected', () => {
    const state = sceneAfter(selectObject('char_default_a'));
    expect(selectCrowd('crowd_7')(state)).toBe(state);
  });
});
