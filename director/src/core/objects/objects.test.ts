import { describe, expect, it } from 'vitest';
import { freshRuntime, type DirectorState } from '../editor/state';
import { defaultWorkspace } from '../workspace/workspace';
import { addPresetCharacter, toolbarCharacterPlace } from './addCharacter';
import { chooseInspector } from './inspectorChoice';

const start = (): DirectorState => ({ ...defaultWorkspace(), ...freshRuntime() });

describe('toolbar characters', () => {
  it.each([
    [1, [-1.25, 0, 0]],
    [2, [1.25, 0, 0]],
    [3, [-2.5, 0, 0]],
    [4, [2.5, 0, 0]],
    [5, [-1.25, 0, 0.8]],
    [10, [1.25, 0, 1.6]],
  ])('number %s stands at %j', (n, place) => {
    expect(toolbarCharacterPlace(n)).toEqual(place);
  });

  it('adds standing characters with fresh ids, names and colours, each selected', () => {
    let state = start();
    for (const bodyType of ['female', 'chibi', 'dragon']) state = addPresetCharacter(bodyType)(state);
    const added = state.project.objects.filter((object) => object.id.startsWith('char_preset_'));
    expect(added.map((o) => [o.id, o.name, o.bodyType, o.color, o.transform.position])).toEqual([
      ['char_preset_2', '角色02', 'female', '#E0524D', [-1.25, 0, 0]],
      ['char_preset_3', '角色03', 'chibi', '#E91E63', [1.25, 0, 0]],
      ['char_preset_4', '角色04', 'mannequin', '#F2A900', [-2.5, 0, 0]],
    ]);
    expect(added[0].characterRig).toEqual({ rigType: 'ue4-mannequin', posePresetId: 'stand', controls: {} });
    expect(state).toMatchObject({ selectedObjectId: 'char_preset_4', selectedObjectIds: ['char_preset_4'], selectedCrowdId: null });
  });

  it('cycles the palette once every colour is worn', () => {
    let state = start();
    for (let i = 0; i < 8; i += 1) state = addPresetCharacter()(state);
    expect(state.project.objects.at(-1)!.color).toBe('#4F8EF7');
  });
});

describe('choosing the inspector', () => {
  it.each([
    ['a selected character', { selectedObjectId: 'char_default_a' }, 'character'],
    ['a selected crowd', { selectedCrowdId: 'crowd_1' }, 'character'],
    ['a camera marker', { selectedObjectId: 'cam_object_1' }, 'camera'],
    ['nothing, looking through a camera', { viewMode: 'camera' as const }, 'camera'],
    ['nothing', {}, 'scene'],
    ['scene mode over a character', { selectedObjectId: 'char_default_a', directorInspectorMode: 'scene' as const }, 'scene'],
  ])('%s', (_, selection, kind) => {
    expect(chooseInspector({ ...start(), ...selection })).toBe(kind);
  });
});
