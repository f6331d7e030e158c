import type { Change } from '../editor/editor';
import type { Vec3 } from '../math/vec3';
import { nextFreeNumber, twoDigit } from '../project/ids';
import type { DirectorObject } from '../project/types';
import { bodyTypeProfile } from '../rig/bodyTypes';
import { STAND_PRESET_ID } from '../rig/presets';
import { selectAdded } from '../selection/selection';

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

/**
 * A standing character as the toolbar or a crowd makes it: the next toolbar id, the next
 * "角色NN" name and the next free colour, given the objects already there.
 */
export function newCharacter(objects: readonly DirectorObject[], bodyType: string, position: Vec3): DirectorObject {
  const characters = objects.filter((object) => object.kind === 'character');
  return {
    id: `${TOOLBAR_PREFIX}${nextFreeNumber(TOOLBAR_PREFIX, characters.length + 1, objects.map((o) => o.id))}`,
    name: `角色${twoDigit(characters.length + 1)}`,
    kind: 'character',
    visible: true,
    locked: false,
    transform: { position, rotation: [0, 0, 0], scale: [1, 1, 1] },
    bodyType: bodyTypeProfile(bodyType).id === bodyType ? bodyType : 'mannequin',
    color: nextCharacterColor(characters),
    characterRig: { rigType: 'ue4-mannequin', posePresetId: STAND_PRESET_ID, controls: {} },
  };
}

/** Adds a standing character of the body type from the toolbar and selects it. */
export function addPresetCharacter(bodyType: string = 'mannequin'): Change {
  return (state) => {
    const { project } = state;
    const fromToolbar = project.objects.filter((object) => object.kind === 'character' && object.id.startsWith(TOOLBAR_PREFIX)).length;
    const character = newCharacter(project.objects, bodyType, toolbarCharacterPlace(fromToolbar + 1));
    return selectAdded({ ...state, project: { ...project, objects: [...project.objects, character] } }, [character.id]);
  };
}
