import type { Change } from '../editor/editor';
import { nextFreeNumber } from '../project/ids';
import type { DirectorObject } from '../project/types';
import { newCharacter } from './addCharacter';
import { crowdGrid, crowdPivot, transformCrowd, type CrowdGridSize } from './crowdMath';
import { editObjects, validPatch, type TransformPatch } from './objectEdits';
import { crowdMembers, selectAdded } from '../selection/selection';

export const crowdLabel = (rows: number, columns: number) => `群众（${rows}x${columns}）`;

/** Adds a crowd of standing characters behind the cast and selects all of it. */
export const addCrowdCharacters =
  (bodyType: string, size: CrowdGridSize): Change =>
  (state) => {
    const { project } = state;
    const characters = project.objects.filter((object) => object.kind === 'character');
    const zmax = characters.length > 0 ? Math.max(...characters.map((character) => character.transform.position[2])) : 0;
    const crowdId = `crowd_${nextFreeNumber('crowd_', 1, project.objects.map((object) => object.crowdId ?? ''))}`;
    const label = crowdLabel(Math.max(1, Math.round(size.rows)), Math.max(1, Math.round(size.columns)));
    const objects = [...project.objects];
    const added: string[] = [];
    for (const position of crowdGrid(size, zmax)) {
      const member: DirectorObject = { ...newCharacter(objects, bodyType, position), crowdId, crowdLabel: label };
      objects.push(member);
      added.push(member.id);
    }
    return selectAdded({ ...state, project: { ...project, objects } }, added, crowdId);
  };

/** Moves, turns or scales a crowd as one body around its pivot. */
export const updateCrowdTransform =
  (crowdId: string, patch: TransformPatch): Change =>
  (state) => {
    const members = crowdMembers(state.project.objects, crowdId);
    const valid = validPatch(patch);
    if (members.length === 0 || Object.keys(valid).length === 0) return state;
    const moved = transformCrowd(
      members.map((member) => member.transform),
      crowdPivot(members),
      valid,
    );
    const edits = new Map(members.map((member, i) => [member.id, { ...member, transform: moved[i] }]));
    const pivot = crowdPivot(moved.map((transform) => ({ transform })));
    const keyedParts = Object.fromEntries(Object.keys(valid).map((part) => [part, pivot[part as keyof typeof pivot]]));
    return editObjects(state, edits, { targetType: 'crowd', targetId: crowdId, patch: keyedParts });
  };

export const updateCrowdUniformScale = (crowdId: string, s: number): Change => updateCrowdTransform(crowdId, { scale: [s, s, s] });

const editMembers =
  (crowdId: string, edit: (member: DirectorObject) => DirectorObject): Change =>
  (state) => {
    const ids = new Set(crowdMembers(state.project.objects, crowdId).map((member) => member.id));
    if (ids.size === 0) return state;
    return { ...state, project: { ...state.project, objects: state.project.objects.map((o) => (ids.has(o.id) ? edit(o) : o)) } };
  };

export const updateCrowdLabel = (crowdId: string, label: string): Change => editMembers(crowdId, (member) => ({ ...member, crowdLabel: label }));
export const updateCrowdColor = (crowdId: string, color: string): Change => editMembers(crowdId, (member) => ({ ...member, color }));
