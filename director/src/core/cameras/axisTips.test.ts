import { expect, it } from 'vitest';
import { axisTips } from './axisTips';

it.each([
  ['facing −Z', [0, 0, 0], { 'X 正向': [57.5, 32.5, 100], 'Y 正向': [32.5, 7.5, 100], 'Z 正向': [32.5, 32.5, 200], 'X 反向': [7.5, 32.5, 100] }],
  ['turned a quarter to the left', [0, Math.PI / 2, 0], { 'X 正向': [32.5, 32.5, 200], 'Z 反向': [57.5, 32.5, 100] }],
])('places the axis tips of a view %s', (_name, rotation, expected) => {
  const tips = axisTips(rotation as [number, number, number]);
  for (const [axis, [left, top, stack]] of Object.entries(expected)) {
    const tip = tips.find((candidate) => candidate.label === `切换到 ${axis}视图`)!;
    expect(tip.left).toBeCloseTo(left, 6);
    expect(tip.top).toBeCloseTo(top, 6);
    expect(tip.stack).toBe(stack);
  }
});
