import type { Change } from '../editor/editor';
import { nextFreeNumber, twoDigit } from '../project/ids';
import type { DirectorObject } from '../project/types';
import { bodyTypeProfile } from '../rig/bodyTypes';
import { STAND_PRESET_ID } from '../rig/presets';

export const CHARACTER_PALETTE = ['#4F8EF7', '#E0524D', '#E91E63', '#F2A900', '#9C4DCC', '#12B886', '#00B8D9', '#FF7A45'];
const TOOLBAR_PREFIX = 'char_preset_';
const SLOT_SPACING = 1.25;
const ROW_DEPTH = 0.8;
const PER_ROW = 4;

/**
 * Where the n-th toolbar character stands (n from 1): rows of four, alternating left and right
 * of the centre and stepping outward, each row further back.
 */
export function toolbarCharacterPlace(n: number): [number, number, number] {
  const row = Math.floor((n - 1) / PER_ROW);
  const k = n - PER_ROW * row;
  const step = SLOT_SPACING * Math.ceil(k / 2);
  return [k % 2 === 1 ? -step : step, 0, ROW_DEPTH * row];
}

/** The first palette colour no character wears yet, else the palette's colours in turn. */
export function nextCharacterColor(characters: readonly DirectorObject[]): string {
  const worn = new Set(characters.map((character) => character.color?.toUpperCase()));
  return CHARACTER_PALETTE.find((color) => !worn.has(color)) ?? CHARACTER_PALETTE[characters.length % CHARACTER_PALETTE.length];
}

/** Adds a standing character of the body type from the toolbar and selects it. */
export function addPresetCharacter(bodyType: string = 'mannequin'): Change {
  return (state) => {
    const { project } = state;
    const characters = project.objects.filter((object) => object.kind === 'character');
    const fromToolbar = characters.filter((object) => object.id.startsWith(TOOLBAR_PREFIX)).length;
    const id = `${TOOLBAR_PREFIX}${nextFreeNumber(TOOLBAR_PREFIX, characters.length + 1, project.objects.map((o) => o.id))}`;
    const character: DirectorObject = {
      id,
      name: `角色${twoDigit(characters.length + 1)}`,
      kind: 'character',
      visible: true,
      locked: false,
      transform: { position: toolbarCharacterPlace(fromToolbar + 1), rotation: [0, 0, 0], scale: [1, 1, 1] },
      bodyType: bodyTypeProfile(bodyType).id === bodyType ? bodyType : 'mannequin',
      color: nextCharacterColor(characters),
      characterRig: { rigType: 'ue4-mannequin', posePresetId: STAND_PRESET_ID, controls: {} },
    };
    return {
      ...state,
      project: { ...project, objects: [...project.objects, character] },
      selectedObjectId: id,
      selectedObjectIds: [id],
      selectedCrowdId: null,
      directorInspectorMode: 'auto',
    };
  };
}
