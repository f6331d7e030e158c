import { expect, test } from 'vitest';
import { addCrowdCharacters, updateCrowdColor, updateCrowdTransform } from '../objects/crowd';
import { updateObjectTransform } from '../objects/objectEdits';
import { sceneAfter } from '../objects/testScene';
import { selectObject } from '../selection/selection';
import { steadyCharacterFields } from './characterFields';

const crowd = { kind: 'crowd', id: 'crowd_1' } as const;

test('a crowd shows at its pivot; the fields stay the same object until what they show changes', () => {
  const fieldsOf = steadyCharacterFields(crowd);
  const start = sceneAfter(addCrowdCharacters('mannequin', { rows: 1, columns: 2, spacing: 2 }));
  const first = fieldsOf(start)!;
  expect(first.name).toBe('群众（1x2）');
  // Another character moving or the selection changing leaves the crowd's fields as they were.
  const elsewhere = selectObject('char_preset_1')(updateObjectTransform('char_preset_1', { position: [9, 0, 9] })(start));
  expect(fieldsOf(elsewhere)).toBe(first);
  const moved = fieldsOf(updateCrowdTransform('crowd_1', { position: [3, 0, 1] })(elsewhere))!;
  expect(moved.transform.position).toEqual([3, 0, 1]);
  expect(fieldsOf(updateCrowdColor('crowd_1', '#ff0000')(start))!.color).toBe('#ff0000');
  expect(steadyCharacterFields({ kind: 'crowd', id: 'crowd_9' })(start)).toBeNull();
});
