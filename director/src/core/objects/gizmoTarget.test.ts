import { expect, it } from 'vitest';
import type { Change } from '../editor/editor';
import { selectCrowd, selectObject, toggleObjectSelection } from '../selection/selection';
import { addCrowdCharacters } from './crowd';
import { gizmoTarget } from './gizmoTarget';
import { toggleObjectLocked } from './objectEdits';
import { sceneAfter } from './testScene';

const crowd = addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 });

it.each<[string, Change[], ReturnType<typeof gizmoTarget>]>([
  ['a single character', [selectObject('char_default_a')], { kind: 'object', id: 'char_default_a', transform: { position: [0, 0, 0], rotation: [0, 0, 0], scale: [1, 1, 1] } }],
  ['a crowd, at its pivot', [selectCrowd('crowd_1')], { kind: 'crowd', id: 'crowd_1', transform: { position: [0, 0, 4], rotation: [0, 0, 0], scale: [1, 1, 1] } }],
  ['a locked character', [toggleObjectLocked('char_default_a'), selectObject('char_default_a')], null],
  ['a crowd with one locked member', [toggleObjectLocked('char_preset_3'), selectCrowd('crowd_1')], null],
  ['a crowd member on its own', [selectCrowd('crowd_1'), toggleObjectSelection('char_preset_3')], null],
  ['a camera marker, turned as drawn', [selectObject('cam_object_1')], { kind: 'camera', id: 'cam_1', transform: expect.objectContaining({ scale: [1, 1, 1] }), aimed: false }],
  ['a locked camera marker', [toggleObjectLocked('cam_object_1'), selectObject('cam_object_1')], null],
  ['nothing', [selectObject(null)], null],
])('the gizmo for %s', (_, changes, target) => {
  expect(gizmoTarget(sceneAfter(crowd, ...changes))).toEqual(target);
});
