import { describe, expect, it } from 'vitest';
import { Box3 } from 'three';
import { BODY_TYPES } from '../../core/rig/bodyTypes';
import { ProceduralFigure } from './proceduralFigure';
import { proceduralLayout, proceduralProportions } from './proceduralProportions';

describe('shape-built mannequin layout', () => {
  it.each([
    // body type, abdomen, chest, neck, head centre, shoulder joint (x, y), knee drop, hip joint y
    ['mannequin', 1.026, 1.418, 1.792, 2.062, 0.3612, 1.5508, 0.63, 0.701],
    ['chibi', 0.516, 0.7, 0.868, 1.153, 0.2064, 0.7632, 0.258, 0.336],
  ])('%s', (bodyType, abdomen, chest, neck, head, shoulderX, shoulderY, kneeDrop, hipJointY) => {
    const layout = proceduralLayout(proceduralProportions(bodyType));
    expect(layout.abdomenY).toBeCloseTo(abdomen, 9);
    expect(layout.chestY).toBeCloseTo(chest, 9);
    expect(layout.neckY).toBeCloseTo(neck, 9);
    expect(layout.headY).toBeCloseTo(head, 9);
    expect(layout.shoulderJoint.x).toBeCloseTo(shoulderX, 9);
    expect(layout.shoulderJoint.y).toBeCloseTo(shoulderY, 9);
    expect(layout.kneeDrop).toBeCloseTo(kneeDrop, 9);
    expect(layout.hipJoint.y).toBeCloseTo(hipJointY, 9);
  });

  it('takes body type overrides over the defaults', () => {
    expect(proceduralProportions('broad')).toMatchObject({ shoulderWidth: 0.52, headRadius: 0.25, hipY: 0.74 });
    expect(proceduralProportions('unknown')).toEqual(proceduralProportions('mannequin'));
  });

  it.each(BODY_TYPES.map((type) => [type.id, type.labelHeight]))(
    '%s stands on the floor as tall as its label allows',
    (bodyType, labelHeight) => {
      const figure = new ProceduralFigure(bodyType as string, '#4F8EF7');
      figure.pose({});
      const box = new Box3().setFromObject(figure.root);
      expect(box.min.y).toBeCloseTo(0, 2);
      expect(box.max.y).toBeCloseTo((labelHeight as number) - 0.18, 2);
      figure.dispose();
    },
  );
});
