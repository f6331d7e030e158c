import type { DirectorState } from '../editor/state';
import { crowdPivot } from '../objects/crowdMath';
import { sameJson } from '../project/sameJson';
import type { Transform } from '../project/types';
import { crowdMembers } from '../selection/selection';
import { evaluateState } from '../timeline/evaluate';

/** One character, or a crowd edited as a whole at its pivot. */
export type CharacterTarget = { kind: 'character' | 'crowd'; id: string };

/** What the character inspector's "属性" tab shows. */
export interface CharacterFields {
  name: string;
  color: string;
  transform: Transform;
}

/** The fields as the view shows the target: the characters as the timeline has them now. */
export function characterFields(state: DirectorState, target: CharacterTarget): CharacterFields | null {
  const { objects } = evaluateState(state).project;
  if (target.kind === 'crowd') {
    const members = crowdMembers(objects, target.id);
    if (members.length === 0) return null;
    return {
      name: members.every((member) => member.crowdLabel) ? members[0].crowdLabel! : '群众',
      color: members[0].color ?? '',
      transform: crowdPivot(members),
    };
  }
  const character = objects.find((object) => object.id === target.id);
  return character ? { name: character.name, color: character.color ?? '', transform: character.transform } : null;
}

/**
 * `characterFields` for one target that hands back the very fields it gave before while they
 * read the same, so that the inspector re-renders only when its numbers or texts change.
 */
export function steadyCharacterFields(target: CharacterTarget): (state: DirectorState) => CharacterFields | null {
  let last: { state: DirectorState; fields: CharacterFields | null } | null = null;
  return (state) => {
    if (last?.state === state) return last.fields;
    const fresh = characterFields(state, target);
    const fields = last && sameJson(last.fields, fresh) ? last.fields : fresh;
    last = { state, fields };
    return fields;
  };
}
