import { describe, expect, it } from 'vitest';
import type { Vec3 } from '../math/vec3';
import type { Transform } from '../project/types';
import { addCrowdCharacters, updateCrowdColor, updateCrowdTransform, updateCrowdUniformScale } from './crowd';
import { crowdGrid, crowdPivot, transformCrowd } from './crowdMath';
import { objectById, sceneAfter } from './testScene';
import { updateObjectTransform } from './objectEdits';

const at = (position: Vec3, rotation: Vec3 = [0, 0, 0], scale: Vec3 = [1, 1, 1]): Transform => ({ position, rotation, scale });

describe('crowd grid', () => {
  it.each([
    ['3 × 3 at 1.2 behind the default cast', { rows: 3, columns: 3, spacing: 1.2 }, 0, { x: [-1.2, 1.2], z: [1.2, 3.6], count: 9 }],
    ['one cell', { rows: 1, columns: 1, spacing: 2 }, 0, { x: [0, 0], z: [4, 4], count: 1 }],
    ['rows and spacing below their floor', { rows: 0, columns: 2, spacing: 0 }, 0, { x: [-0.05, 0.05], z: [0.2, 0.2], count: 2 }],
    ['a cast standing far back', { rows: 2, columns: 1, spacing: 1 }, 5.5, { x: [0, 0], z: [7, 8], count: 2 }],
    ['a cast standing in front of the origin', { rows: 1, columns: 3, spacing: 0.7 }, -3, { x: [-0.7, 0.7], z: [-1.6, -1.6], count: 3 }],
  ])('%s', (_, size, zmax, span) => {
    const cells = crowdGrid(size, zmax);
    const xs = cells.map((cell) => cell[0]);
    const zs = cells.map((cell) => cell[2]);
    expect([Math.min(...xs), Math.max(...xs)]).toEqual(span.x);
    expect([Math.min(...zs), Math.max(...zs)]).toEqual(span.z);
    expect(cells).toHaveLength(span.count);
  });

  it('runs row by row', () => {
    expect(crowdGrid({ rows: 2, columns: 2, spacing: 1 }, 0)).toEqual([
      [-0.5, 0, 1.5],
      [0.5, 0, 1.5],
      [-0.5, 0, 2.5],
      [0.5, 0, 2.5],
    ]);
  });
});

describe('crowd pivot and transform', () => {
  const members = [at([0, 0, 0], [0, 0.1, 0], [2, 1, 1]), at([2, 0, 0]), at([1, 3, 3])];

  it('is the mean position with the first member rotation and scale', () => {
    expect(crowdPivot(members.map((transform) => ({ transform })))).toEqual(at([1, 1, 1], [0, 0.1, 0], [2, 1, 1]));
  });

  it('turns members around the pivot and adds the turn to their own rotation', () => {
    const pivot = at([1, 0, 0]);
    const [left, right] = transformCrowd([at([0, 0, 0]), at([2, 0, 0], [0.2, 0, 0])], pivot, { rotation: [0, Math.PI / 2, 0] });
    expect(left.position).toEqual([1, 0, 1]);
    expect(right.position).toEqual([1, 0, -1]);
    expect(right.rotation).toEqual([0.2, 1.570796, 0]);
  });

  it('turns about X first, then Y, then Z, all about the scene axes', () => {
    const [moved] = transformCrowd([at([0, 1, 0])], at([0, 0, 0]), { rotation: [Math.PI / 2, Math.PI / 2, 0] });
    // X takes +Y to +Z; Y then takes +Z to +X.
    expect(moved.position).toEqual([1, 0, 0]);
  });

  it('moves and scales offsets per axis; a zero pivot axis keeps its offsets', () => {
    const pivot = at([0, 0, 0], [0, 0, 0], [0, 1, 1]);
    const [moved] = transformCrowd([at([1, 0, 2], [0, 0, 0], [0, 1, 1])], pivot, { position: [5, 0, 5], scale: [3, 2, 2] });
    expect(moved).toEqual(at([6, 0, 9], [0, 0, 0], [0, 2, 2]));
  });
});

describe('crowds on the desk', () => {
  it('adds members like toolbar characters, labelled and selected with their crowd', () => {
    const state = sceneAfter(addCrowdCharacters('female', { rows: 2, columns: 3, spacing: 1.2 }));
    const members = state.project.objects.filter((object) => object.crowdId === 'crowd_1');
    expect(members.map((member) => [member.id, member.name])).toEqual([
      ['char_preset_2', '角色02'],
      ['char_preset_3', '角色03'],
      ['char_preset_4', '角色04'],
      ['char_preset_5', '角色05'],
      ['char_preset_6', '角色06'],
      ['char_preset_7', '角色07'],
    ]);
    expect(new Set(members.map((member) => member.color)).size).toBe(6);
    expect(members.every((member) => member.crowdLabel === '群众（2x3）' && member.bodyType === 'female')).toBe(true);
    expect(state).toMatchObject({ selectedCrowdId: 'crowd_1', selectedObjectIds: members.map((m) => m.id), selectedObjectId: 'char_preset_7' });
    const second = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 1, spacing: 1 }), addCrowdCharacters('mannequin', { rows: 1, columns: 1, spacing: 1 }));
    expect(second.selectedCrowdId).toBe('crowd_2');
    // The second crowd stands behind the first.
    expect(second.project.objects.at(-1)!.transform.position).toEqual([0, 0, 4]);
  });

  it('moves the whole crowd when the pivot moves, keys the pivot at the current time and re-aims cameras', () => {
    let state = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 }));
    const [first, second] = state.project.objects.filter((object) => object.crowdId === 'crowd_1');
    state = { ...state, timelineAutoKey: true, project: { ...state.project, cameras: [{ ...state.project.cameras[0], targetMode: 'object', targetObjectId: second.id }] } };
    state = updateCrowdTransform('crowd_1', { position: [10, 0, 0] })(state);
    expect(objectById(state, first.id).transform.position).toEqual([9, 0, 0]);
    expect(objectById(state, second.id).transform.position).toEqual([11, 0, 0]);
    expect(state.project.cameras[0].target).toEqual([11, 1.02, 0]);
    expect(state.project.timeline.tracks).toEqual([
      { targetType: 'crowd', targetId: 'crowd_1', property: 'position', keyframes: [{ time: 0, value: [10, 0, 0] }] },
    ]);
    state = updateCrowdUniformScale('crowd_1', 2)(state);
    expect(objectById(state, first.id).transform).toEqual(at([8, 0, 0], [0, 0, 0], [2, 2, 2]));
    state = updateCrowdColor('crowd_1', '#123456')(state);
    expect(objectById(state, second.id).color).toBe('#123456');
  });

  it('leaves the timeline alone without auto-key unless a keyframe sits at the current time', () => {
    const state = sceneAfter(updateObjectTransform('char_default_a', { position: [1, 0, 0], rotation: [Number.NaN, 0, 0] as Vec3 }));
    expect(objectById(state, 'char_default_a').transform.position).toEqual([1, 0, 0]);
    expect(objectById(state, 'char_default_a').transform.rotation).toEqual([0, 0, 0]);
    expect(state.project.timeline.tracks).toEqual([]);
  });
});
