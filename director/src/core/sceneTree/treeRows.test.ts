import { describe, expect, it } from 'vitest';
import { addCrowdCharacters, updateCrowdTransform } from '../objects/crowd';
import { addGeometryPrimitive } from '../objects/geometry';
import { addLocalModelAsset } from '../objects/modelAssets';
import { sceneAfter } from '../objects/testScene';
import { updateObjectName } from '../objects/objectEdits';
import { sceneTreeGroups, steadySceneTreeGroups, type CrowdRow } from './treeRows';

const scene = () =>
  sceneAfter(
    addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 1 }),
    addGeometryPrimitive('box'),
    addLocalModelAsset('asset_1', 'chair.obj', true),
    (state) => ({
      ...state,
      project: {
        ...state.project,
        objects: [
          ...state.project.objects,
          // A crowd without a label lists its members as single characters; loaded "scene" objects count as geometry.
          { ...state.project.objects[0], id: 'char_x', name: '路人', crowdId: 'crowd_9' },
          { ...state.project.objects[0], id: 'scene_1', name: '背景板', kind: 'scene', bodyType: undefined },
          { ...state.project.objects[0], id: 'obj_gone', name: '丢失', kind: 'prop', assetRefId: 'asset_404' },
        ],
      },
    }),
  );

const summary = (groups: ReturnType<typeof sceneTreeGroups>) =>
  groups.map((group) => [group.title, group.rows.map((row) => (row.kind === 'crowd' ? `${row.name}:${row.members.map((m) => m.name).join(',')}` : row.name))]);

describe('scene tree', () => {
  it('groups rows in order and leaves out empty groups', () => {
    expect(summary(sceneTreeGroups(scene(), ''))).toEqual([
      ['角色', ['角色01', '路人']],
      ['群众', ['群众（1x2）:角色02,角色03']],
      ['几何体', ['立方体', '背景板']],
      ['我的模型', ['chair', '丢失']],
      ['摄像机', ['机位01']],
    ]);
    expect(summary(sceneTreeGroups(sceneAfter(), ''))).toEqual([
      ['角色', ['角色01']],
      ['摄像机', ['机位01']],
    ]);
  });

  it.each([
    ['角', [['角色', ['角色01']], ['群众', ['群众（1x2）:角色02,角色03']]]],
    ['03', [['群众', ['群众（1x2）:角色03']]]],
    ['群众', [['群众', ['群众（1x2）:角色02,角色03']]]],
    ['CHAIR', []],
  ])('searching %s', (text, expected) => {
    expect(summary(sceneTreeGroups(scene(), text))).toEqual(expected);
  });

  it('marks a local model missing once media are loaded without its file', () => {
    const state = scene();
    const missing = (ready: boolean, urls: Record<string, string>) =>
      sceneTreeGroups({ ...state, capturesReady: ready, modelUrls: urls }, 'chair')[0].rows.map((row) => row.kind === 'object' && row.missing);
    expect([missing(false, {}), missing(true, {}), missing(true, { asset_1: 'blob:x' })]).toEqual([[false], [true], [false]]);
  });

  it('keeps every member id of a crowd row while previewing only the matches', () => {
    const row = sceneTreeGroups(scene(), '02')[0].rows[0] as CrowdRow;
    expect([row.memberIds, row.members.map((member) => member.id)]).toEqual([['char_preset_2', 'char_preset_3'], ['char_preset_2']]);
  });

  it('keeps the same groups while only places change, and new ones when a name does', () => {
    const groupsOf = steadySceneTreeGroups();
    const state = scene();
    const first = groupsOf(state, '');
    const moved = updateCrowdTransform('crowd_1', { position: [4, 0, 2] })(state);
    expect(moved.project.objects).not.toBe(state.project.objects);
    expect(groupsOf(moved, '')).toBe(first);
    const renamed = groupsOf(updateObjectName('char_preset_2', '甲')(moved), '');
    expect(renamed).not.toBe(first);
    expect(summary(renamed)[1]).toEqual(['群众', ['群众（1x2）:甲,角色03']]);
    expect(summary(groupsOf(moved, '03'))).toEqual([['群众', ['群众（1x2）:角色03']]]);
  });
});
