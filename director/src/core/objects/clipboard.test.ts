import { describe, expect, it } from 'vitest';
import type { DirectorState } from '../editor/state';
import { selectCrowd, selectObject, toggleObjectSelection } from '../selection/selection';
import { copySelectedObjects, pasteClipboardObjects } from './clipboard';
import { addCrowdCharacters } from './crowd';
import { addGeometryPrimitive } from './geometry';
import { sceneAfter } from './testScene';

const aimAt = (objectId: string) => (state: DirectorState): DirectorState => ({
  ...state,
  project: { ...state.project, cameras: state.project.cameras.map((camera) => ({ ...camera, targetMode: 'object' as const, targetObjectId: objectId })) },
});

describe('copy and paste', () => {
  it('steps each paste of one copy further out and names characters after the growing cast', () => {
    const state = sceneAfter(selectObject('char_default_a'), copySelectedObjects, pasteClipboardObjects, pasteClipboardObjects, pasteClipboardObjects);
    const copies = state.project.objects.slice(2);
    expect(copies.map((copy) => [copy.id, copy.name, copy.transform.position])).toEqual([
      ['char_paste_2', '角色02', [0.6, 0, 0.6]],
      ['char_paste_3', '角色03', [1.2, 0, 1.2]],
      ['char_paste_4', '角色04', [1.8, 0, 1.8]],
    ]);
    expect(state.selectedObjectId).toBe('char_paste_4');
    // A new copy starts the steps again.
    const again = pasteClipboardObjects(copySelectedObjects(state));
    expect(again.project.objects.at(-1)!.transform.position).toEqual([2.4, 0, 2.4]);
  });

  it('pastes nothing from an empty clipboard', () => {
    const state = sceneAfter();
    expect(pasteClipboardObjects(state)).toBe(state);
  });

  it('makes a camera aiming at a copied object aim at the copy', () => {
    const state = sceneAfter(aimAt('char_default_a'), selectObject('char_default_a'), copySelectedObjects, pasteClipboardObjects);
    expect(state.project.cameras[0]).toMatchObject({ targetMode: 'object', targetObjectId: 'char_paste_2', target: [0.6, 1.02, 0.6] });
  });

  it('gives a pasted camera marker its own camera position, made active', () => {
    const state = sceneAfter(selectObject('cam_object_1'), copySelectedObjects, pasteClipboardObjects);
    const [original, copy] = state.project.cameras;
    expect(copy).toMatchObject({ id: 'cam_2', name: '机位02', target: [0.6, 1.05, 0.6] });
    expect(copy.transform.position).toEqual([0.6, original.transform.position[1], 7.812248]);
    expect(state.project.objects.at(-1)).toMatchObject({ id: 'cam_object_2', kind: 'camera', linkedCameraId: 'cam_2', name: '机位02' });
    expect(state.project.activeCameraId).toBe('cam_2');
  });

  it('gives pasted crowd members one fresh crowd per source crowd and selects it', () => {
    const state = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 1 }), selectCrowd('crowd_1'), copySelectedObjects, pasteClipboardObjects);
    const copies = state.project.objects.slice(-2);
    expect(copies.map((copy) => [copy.id, copy.crowdId, copy.crowdLabel])).toEqual([
      ['char_paste_4', 'crowd_2', '群众（1x2）'],
      ['char_paste_5', 'crowd_2', '群众（1x2）'],
    ]);
    expect(state.selectedCrowdId).toBe('crowd_2');
  });

  it('keeps geometry names, takes copy ids and leaves the crowd unselected for mixed pastes', () => {
    const state = sceneAfter(addGeometryPrimitive('box'), toggleObjectSelection('char_default_a'), copySelectedObjects, pasteClipboardObjects);
    expect(state.project.objects.slice(-2).map((copy) => [copy.id, copy.name])).toEqual([
      ['geo_box_copy_4', '立方体'],
      ['char_paste_2', '角色02'],
    ]);
    expect(state.selectedObjectIds).toEqual(['geo_box_copy_4', 'char_paste_2']);
    expect(state.selectedCrowdId).toBeNull();
  });
});
